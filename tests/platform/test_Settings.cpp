// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the POSIX settings store: INI files under XDG_CONFIG_HOME, merged at Flush under a lock.
#include "platform/SettingsBackend.h"
#include "platform/Text.h"
#include "tests/platform/ReadOnlyFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// Drives the settings store inside a temporary configuration folder: a test opens a store, writes
// or deletes, flushes, then looks at the file's bytes or asks a newly opened store. Changes gather
// in the store and reach the disk at Flush, which applies them to the file as it is at that
// moment. A store's own reads keep to the file as first read plus its own changes, so what is on
// disk has to be checked through a fresh store. The environment must be set before a store is
// opened.
const std::u16string kApp = u"Pelkora's Soft";
// The same text as kSection in another role: this one names an application's folder, kSection a
// header inside a file.
const std::u16string kOld = u"Morvane2";
const std::u16string kSection = u"Morvane2";

// Gives the bytes unchanged. A file that cannot be opened reads as empty, so a comparison with
// expected bytes fails rather than stops the test.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts the configuration folder (and HOME) into a temporary folder for each test; the real home is never used.
class SettingsStore : public ::testing::Test {
protected:
  // The old values are saved before they are replaced. The configuration folder is only named
  // here, not made, so a test can check that the store created nothing.
  void SetUp() override {
    Save("XDG_CONFIG_HOME", m_oldXdg);
    Save("HOME", m_oldHome);
    setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
    setenv("HOME", (dir.Path() / "home").c_str(), 1);
  }
  // GoogleTest calls this even after a failed ASSERT in the test body, so the real environment
  // comes back in that case too.
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", m_oldXdg);
    Restore("HOME", m_oldHome);
  }

  fs::path Config() const { return dir.Path() / "config"; }
  fs::path FileOf(const std::u16string& application) const {
    return Config() / platform::NativeFromText(application) / "settings.ini";
  }
  // Opens a new store for each call, so the answer comes from the disk and not from what an
  // earlier store has read or still holds unflushed.
  std::optional<std::u16string> ReadFresh(const std::u16string& application, const std::u16string& section,
                                          const std::u16string& key) {
    return platform::OpenUserSettings()->Read(application, section, key);
  }

  TempFolder dir;

private:
  static void Save(const char* name, std::optional<std::string>& slot) {
    // The value is copied, because the pointer from getenv may no longer hold once setenv has run.
    // A variable that was not set leaves the slot empty, and Restore then unsets it instead of
    // setting it to "".
    if (const char* value = std::getenv(name)) slot = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> m_oldXdg, m_oldHome;
};

TEST_F(SettingsStore, HostileValuesComeBackExactlyThroughAFreshStore) {
  const std::u16string values[] = {
      u"",
      u" lead",
      u"trail ",
      u"  both  ",
      u"a=b=c",
      u";comment?",
      u"#hash",
      u"[Section]",
      u"C:\\My Docs\\",
      u"\\n is not a line break",
      u"ＭＳ 明朝",
      u"line\nbreak\r\nand CR\r",
      u"tab\there",
      std::u16string(u"\0\x01\x1B\x7F", 4),
      u"\U0001F600",
      u"\xDC80\xDCFF",
      u"\xD800",
  };
  {
    auto store = platform::OpenUserSettings();
    for (std::size_t i = 0; i < std::size(values); ++i) {
      // The values go under Key0, Key1 and so on, so a failure's index leads back to its row.
      ASSERT_TRUE(store->Write(kApp, kSection, u"Key" + platform::TextFromUtf8(std::to_string(i)), values[i]));
    }
    ASSERT_TRUE(store->Flush());
  }
  auto fresh = platform::OpenUserSettings();
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fresh->Read(kApp, kSection, u"Key" + platform::TextFromUtf8(std::to_string(i))),
              std::optional<std::u16string>(values[i]));
  }
}

TEST_F(SettingsStore, EachApplicationHasItsOwnFile) {
  auto store = platform::OpenUserSettings();
  store->Write(kApp, kSection, u"Version", u"1.02");
  store->Write(kOld, kSection, u"Version", u"0.99");
  // One Flush writes the files of both applications.
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(ReadFile(FileOf(kApp)), "[Morvane2]\nVersion=1.02\n");
  EXPECT_EQ(ReadFile(FileOf(kOld)), "[Morvane2]\nVersion=0.99\n");
  EXPECT_EQ(ReadFresh(kOld, kSection, u"Version"), std::optional<std::u16string>(u"0.99"));
}

// XDG_CONFIG_HOME counts only when it is an absolute path; otherwise $HOME/.config.
TEST_F(SettingsStore, ARelativeXdgConfigHomeFallsBackToHome) {
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  auto store = platform::OpenUserSettings();
  store->Write(kApp, kSection, u"k", u"v");
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(fs::exists(dir.Path() / "home" / ".config" / "Pelkora's Soft" / "settings.ini"));
  // A relative path taken at its word would have made this folder in the current folder of the
  // test.
  EXPECT_FALSE(fs::exists("relative"));
  EXPECT_FALSE(fs::exists(Config()));
}

TEST_F(SettingsStore, ReadsSeeTheFileAsFirstReadPlusThisRunsChanges) {
  {
    auto store = platform::OpenUserSettings();
    store->Write(kApp, kSection, u"a", u"1");
    store->Write(kApp, u"Other", u"b", u"2");
    ASSERT_TRUE(store->Flush());
  }
  auto store = platform::OpenUserSettings();
  EXPECT_EQ(store->Read(kApp, kSection, u"a"), std::optional<std::u16string>(u"1"));
  store->Write(kApp, kSection, u"a", u"changed");
  EXPECT_EQ(store->Read(kApp, kSection, u"a"), std::optional<std::u16string>(u"changed"));
  store->DeleteSection(kApp, u"Other");
  EXPECT_EQ(store->Read(kApp, u"Other", u"b"), std::nullopt);
  // Another copy's flush after our first read is not seen by our reads (but is kept by our flush).
  {
    auto other = platform::OpenUserSettings();
    other->Write(kApp, kSection, u"c", u"3");
    ASSERT_TRUE(other->Flush());
  }
  EXPECT_EQ(store->Read(kApp, kSection, u"c"), std::nullopt);
  // Flush applies only this store's changes, a set and Other removed, to the file as it is now.
  // The key c, which this store's reads do not show, is therefore still there afterwards.
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(ReadFresh(kApp, kSection, u"c"), std::optional<std::u16string>(u"3"));
  EXPECT_EQ(ReadFresh(kApp, kSection, u"a"), std::optional<std::u16string>(u"changed"));
}

// Two copies of the program running at once, each writing its own keys: neither erases the other's.
TEST_F(SettingsStore, TwoCopiesWritingDifferentKeysBothSurvive) {
  auto first = platform::OpenUserSettings();
  auto second = platform::OpenUserSettings();
  EXPECT_EQ(first->Read(kApp, kSection, u"x"), std::nullopt);  // both have read the (absent) file
  EXPECT_EQ(second->Read(kApp, kSection, u"x"), std::nullopt);
  first->Write(kApp, kSection, u"Main_Left", u"100");
  first->Write(kApp, kSection, u"Shared", u"first");
  second->Write(kApp, kSection, u"InDir_Left", u"200");
  second->Write(kApp, kSection, u"Shared", u"second");
  // Each Flush merges into what the one before it left; writing out a whole copy of what second
  // had read would drop Main_Left. For the key that both wrote the later Flush wins, so Shared
  // ends as "second".
  ASSERT_TRUE(first->Flush());
  ASSERT_TRUE(second->Flush());
  auto fresh = platform::OpenUserSettings();
  EXPECT_EQ(fresh->Read(kApp, kSection, u"Main_Left"), std::optional<std::u16string>(u"100"));
  EXPECT_EQ(fresh->Read(kApp, kSection, u"InDir_Left"), std::optional<std::u16string>(u"200"));
  EXPECT_EQ(fresh->Read(kApp, kSection, u"Shared"), std::optional<std::u16string>(u"second"));
}

// Many copies flushing at the same moment: the lock makes each merge see the keys of the ones before.
TEST_F(SettingsStore, CopiesFlushingAtOnceLoseNoKey) {
  constexpr int kCopies = 12;
  // The pipe serves as a starting gate. No byte is ever sent: each child waits in read until the
  // last write end is closed, and then all of them are let go together.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kCopies; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child has inherited a write end as well. If it kept it open, the pipe would never end
      // and the children would wait for ever.
      close(gate[1]);
      auto store = platform::OpenUserSettings();
      for (int k = 0; k < 20; ++k) {
        store->Write(kApp, kSection, u"Copy" + platform::TextFromUtf8(std::to_string(i) + "_" + std::to_string(k)),
                     u"v");
      }
      char byte;
      // At the end of the pipe read gives 0 and the loop stops; a negative result, as when a
      // signal interrupts the call, is tried again.
      while (read(gate[0], &byte, 1) < 0) {
      }
      // _exit ends the child without running destructors or exit handlers, which belong to the
      // parent's fixture and test run. The status carries Flush's result back to the parent.
      _exit(store->Flush() ? 0 : 1);
    }
    children.push_back(child);
  }
  close(gate[0]);
  close(gate[1]);  // opens the gate: every copy flushes now
  for (const pid_t child : children) {
    int status = 0;
    // Every child must have ended, and so have flushed, before the file is read below.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto fresh = platform::OpenUserSettings();
  // All 12 x 20 = 240 keys must be there; a merge that started from an outdated file would lose a
  // whole copy's 20.
  for (int i = 0; i < kCopies; ++i) {
    for (int k = 0; k < 20; ++k) {
      const std::string key = std::to_string(i) + "_" + std::to_string(k);
      EXPECT_EQ(fresh->Read(kApp, kSection, u"Copy" + platform::TextFromUtf8(key)), std::optional<std::u16string>(u"v"))
          << key;
    }
  }
}

TEST_F(SettingsStore, DamagedLinesAreSkippedAndKept) {
  // No store has run yet, so the application's folder has to be made by hand.
  fs::create_directories(FileOf(kApp).parent_path());
  // The damage comes in several kinds: a key before any header, a line without an equals sign, an
  // unknown escape, bytes that are not UTF-8 and a header that is not closed. Good lines stand
  // before and after it.
  std::ofstream(FileOf(kApp), std::ios::binary)
      << "stray=before any header\n[Morvane2]\nAuto=True\nthis line is damaged\nBad=\\q\n\xFF\xFE=1\n"
         "[broken\nHidden=1\n[Morvane2]\nFilter=*.txt\n";
  auto store = platform::OpenUserSettings();
  EXPECT_EQ(store->Read(kApp, kSection, u"Auto"), std::optional<std::u16string>(u"True"));
  EXPECT_EQ(store->Read(kApp, kSection, u"Filter"), std::optional<std::u16string>(u"*.txt"));
  EXPECT_EQ(store->Read(kApp, kSection, u"Bad"), std::nullopt);
  // The damaged header opens no section that can be read, not even one under the name it seems to
  // give.
  EXPECT_EQ(store->Read(kApp, u"broken", u"Hidden"), std::nullopt);
  store->Write(kApp, kSection, u"Auto", u"False");
  ASSERT_TRUE(store->Flush());
  const std::string written = ReadFile(FileOf(kApp));
  EXPECT_NE(written.find("this line is damaged\n"), std::string::npos);
  // The damaged header and the line under it must stay together; parted, Hidden=1 would come under
  // a good header and start to count.
  EXPECT_NE(written.find("[broken\nHidden=1\n"), std::string::npos);
  EXPECT_EQ(ReadFresh(kApp, kSection, u"Auto"), std::optional<std::u16string>(u"False"));
  EXPECT_EQ(ReadFresh(kApp, kSection, u"Filter"), std::optional<std::u16string>(u"*.txt"));
}

TEST_F(SettingsStore, DeleteSectionKeepsTheOtherSections) {
  {
    auto store = platform::OpenUserSettings();
    store->Write(kApp, kSection, u"a", u"1");
    store->Write(kApp, u"Other", u"b", u"2");
    ASSERT_TRUE(store->Flush());
  }
  auto store = platform::OpenUserSettings();
  EXPECT_TRUE(store->DeleteSection(kApp, kSection));
  ASSERT_TRUE(store->Flush());
  // The section is looked up through fresh stores, since the deleting store would report it gone
  // even if the file still held it.
  EXPECT_EQ(ReadFresh(kApp, kSection, u"a"), std::nullopt);
  EXPECT_EQ(ReadFresh(kApp, u"Other", u"b"), std::optional<std::u16string>(u"2"));
}

TEST_F(SettingsStore, DeleteApplicationRemovesItsFileAndFolder) {
  {
    auto store = platform::OpenUserSettings();
    store->Write(kOld, kSection, u"Version", u"0.99");
    store->Write(kApp, kSection, u"Version", u"1.02");
    ASSERT_TRUE(store->Flush());
  }
  auto store = platform::OpenUserSettings();
  EXPECT_TRUE(store->DeleteApplication(kOld));
  EXPECT_EQ(store->Read(kOld, kSection, u"Version"), std::nullopt);
  EXPECT_TRUE(fs::exists(FileOf(kOld)));  // nothing changes on disk before Flush
  ASSERT_TRUE(store->Flush());
  // The application's folder goes along with its file.
  EXPECT_FALSE(fs::exists(FileOf(kOld).parent_path()));
  EXPECT_TRUE(fs::exists(FileOf(kApp)));
  // Deleting what is not there succeeds and creates nothing.
  auto again = platform::OpenUserSettings();
  EXPECT_TRUE(again->DeleteApplication(kOld));
  // Deleting a section of an application that has no file counts as success too, and must not
  // leave an empty file or folder behind.
  EXPECT_TRUE(again->DeleteSection(u"Nobody", kSection));
  EXPECT_TRUE(again->Flush());
  EXPECT_FALSE(fs::exists(FileOf(kOld).parent_path()));
  EXPECT_FALSE(fs::exists(FileOf(u"Nobody").parent_path()));
}

TEST_F(SettingsStore, WritesAfterDeleteApplicationAreKept) {
  {
    auto store = platform::OpenUserSettings();
    store->Write(kApp, kSection, u"old", u"1");
    ASSERT_TRUE(store->Flush());
  }
  auto store = platform::OpenUserSettings();
  // The order of the calls is kept: the deletion clears what was there before, and the write after
  // it starts a new file. The result therefore holds new=2 alone, without old=1.
  store->DeleteApplication(kApp);
  store->Write(kApp, kSection, u"new", u"2");
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(ReadFile(FileOf(kApp)), "[Morvane2]\nnew=2\n");
}

TEST_F(SettingsStore, NothingIsWrittenWithoutChanges) {
  auto store = platform::OpenUserSettings();
  EXPECT_EQ(store->Read(kApp, kSection, u"Auto"), std::nullopt);
  EXPECT_TRUE(store->Flush());
  // A Flush with nothing to save must not even create the configuration folder.
  EXPECT_FALSE(fs::exists(Config()));
}

TEST_F(SettingsStore, AFailedFlushLeavesTheOldFile) {
  {
    auto store = platform::OpenUserSettings();
    store->Write(kApp, kSection, u"Version", u"1.01");
    ASSERT_TRUE(store->Flush());
  }
  const std::string before = ReadFile(FileOf(kApp));
  auto store = platform::OpenUserSettings();
  store->Write(kApp, kSection, u"Version", u"1.02");
  {
    // The inner block bounds the time the folder is read-only, so that the Flush after it can
    // succeed.
    testplatform::ReadOnlyFolder readOnly(FileOf(kApp).parent_path());
    // Permission bits do not hold back root, for one, so there the test is skipped rather than
    // failed.
    if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
    // A failed Flush has to keep its changes: the next one is called without another Write and
    // must still save 1.02.
    EXPECT_FALSE(store->Flush());
  }
  EXPECT_EQ(ReadFile(FileOf(kApp)), before);
  // Once the folder can be written again, the same changes get there.
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(ReadFresh(kApp, kSection, u"Version"), std::optional<std::u16string>(u"1.02"));
}

// A settings file that a dotfile manager keeps as a link into its repository stays that link.
TEST_F(SettingsStore, ASettingsFileKeptAsASymbolicLinkStaysALink) {
  const fs::path repository = dir.Path() / "dotfiles" / "settings.ini";
  fs::create_directories(repository.parent_path());
  std::ofstream(repository) << "[Morvane2]\nTip=False\n";
  fs::create_directories(FileOf(kApp).parent_path());
  // Renaming a new file over this path would replace the link with a plain file and leave the
  // repository's copy old, so the test checks both the link and the bytes of its target.
  fs::create_symlink(repository, FileOf(kApp));
  auto store = platform::OpenUserSettings();
  EXPECT_EQ(store->Read(kApp, kSection, u"Tip"), std::optional<std::u16string>(u"False"));
  store->Write(kApp, kSection, u"Version", u"1.02");
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(fs::is_symlink(FileOf(kApp)));
  EXPECT_EQ(ReadFile(repository), "[Morvane2]\nTip=False\nVersion=1.02\n");
}

TEST_F(SettingsStore, AnApplicationNameThatIsNoFolderNameIsRefused) {
  auto store = platform::OpenUserSettings();
  // The name becomes one folder under the configuration folder. An empty name or "." would mean
  // that folder itself, and "../escape" would lead to a place beside it.
  for (const std::u16string bad : {u"", u".", u"..", u"a/b", u"../escape"}) {
    SCOPED_TRACE(platform::Utf8FromText(bad));
    EXPECT_FALSE(store->Write(bad, kSection, u"k", u"v"));
    EXPECT_EQ(store->Read(bad, kSection, u"k"), std::nullopt);
  }
  // The refused writes leave nothing to save, so Flush succeeds and the configuration folder is
  // not made.
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(fs::exists(Config()));
}

}  // namespace
