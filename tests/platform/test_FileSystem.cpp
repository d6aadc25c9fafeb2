// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the POSIX file system layer on real files in temporary folders (the local file system, case-sensitive).
#include "platform/FileSystem.h"
#include "platform/PlaceholderObserver.h"
#include "platform/Text.h"
#include "platform/posix/RenameNoReplace.h"
#include "tests/platform/ReadOnlyFolder.h"
#include "tests/support/ForwardingFs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace platform::posix {
std::ostream& operator<<(std::ostream& out, RenameStrategy strategy) {
  return out << (strategy == RenameStrategy::NoReplaceFlag ? "NoReplaceFlag"
                 : strategy == RenameStrategy::HardLink    ? "HardLink"
                                                           : "ReserveThenRename");
}
}  // namespace platform::posix

namespace {

namespace fs = std::filesystem;
using platform::Fs;
using platform::posix::RenameStrategy;
using testsupport::TempFolder;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::u16string> List(const std::initializer_list<std::u16string> names) {
  std::vector<std::u16string> sorted(names);
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// Root passes every permission check, so a check of permissions runs as the user nobody: in a child process that
// has become nobody when the test runs as root, directly otherwise. Nothing when nobody cannot be become.
std::optional<bool> AsUnprivilegedUser(const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

// ---- RenameNoReplace: every way of moving a file, each proved on the local file system ----

class RenameNoReplace : public ::testing::TestWithParam<RenameStrategy> {
protected:
  // The first way through the public seam (text paths); the fallbacks through the native entry point.
  platform::SysResult Rename(const std::u16string& from, const std::u16string& to) {
    const std::u16string fromPath = from.empty() ? u"" : dir.TextOf(from);
    const std::u16string toPath = to.empty() ? u"" : dir.TextOf(to);
    if (GetParam() == RenameStrategy::NoReplaceFlag) return Fs().RenameNoReplace(fromPath, toPath);
    return platform::posix::RenameNoReplaceNative(platform::NativeFromText(fromPath), platform::NativeFromText(toPath),
                                                  GetParam());
  }

  TempFolder dir;
};

TEST_P(RenameNoReplace, MovesAFileToAFreeName) {
  dir.Write(u"a.txt", "first");
  ASSERT_TRUE(Rename(u"a.txt", u"b.txt").ok());
  EXPECT_EQ(dir.Names(), List({u"b.txt"}));
  EXPECT_EQ(ReadFile(dir.NativeOf(u"b.txt")), "first");
}

// README.TXT and readme.txt are two files on a case-sensitive file system: lower-casing one must not destroy
// the other.
TEST_P(RenameNoReplace, NeverReplacesAFileThatDiffersOnlyInCase) {
  dir.Write(u"README.TXT", "upper");
  dir.Write(u"readme.txt", "lower");
  const auto before = dir.Contents();
  EXPECT_EQ(Rename(u"README.TXT", u"readme.txt").error, EEXIST);
  EXPECT_EQ(Rename(u"readme.txt", u"README.TXT").error, EEXIST);
  EXPECT_EQ(dir.Contents(), before);
}

// The same two files in a folder that may be written but not listed (mode 0333): whether two spellings are one
// entry cannot be read from the folder there, so they must count as two.
TEST_P(RenameNoReplace, NeverReplacesAFileThatDiffersOnlyInCaseInAFolderThatCannotBeListed) {
  dir.Write(u"README.TXT", "upper");
  dir.Write(u"readme.txt", "lower");
  ASSERT_EQ(link(dir.NativeOf(u"readme.txt").c_str(), dir.NativeOf(u"Readme.txt").c_str()), 0);
  const auto before = dir.Contents();
  ASSERT_EQ(chmod(dir.Path().c_str(), 0333), 0);
  const std::optional<bool> refused = AsUnprivilegedUser([&] {
    return Rename(u"readme.txt", u"README.TXT").error == EEXIST &&
           Rename(u"README.TXT", u"readme.txt").error == EEXIST && Rename(u"Readme.txt", u"readme.txt").error == EEXIST;
  });
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  if (!refused) GTEST_SKIP() << "cannot become the user nobody to check permissions";
  EXPECT_TRUE(*refused) << "a rename onto another file's name did not fail with EEXIST";
  EXPECT_EQ(dir.Contents(), before);
}

TEST_P(RenameNoReplace, NeverReplacesAnotherFile) {
  dir.Write(u"a.txt", "a");
  dir.Write(u"b.txt", "b");
  const auto before = dir.Contents();
  EXPECT_EQ(Rename(u"a.txt", u"b.txt").error, EEXIST);
  EXPECT_EQ(dir.Contents(), before);
}

TEST_P(RenameNoReplace, FailsOntoAFolder) {
  dir.Write(u"a.txt", "a");
  dir.MakeFolder(u"sub");
  dir.Write(u"sub/inner.txt", "inner");
  EXPECT_EQ(Rename(u"a.txt", u"sub").error, EEXIST);
  EXPECT_EQ(ReadFile(dir.NativeOf(u"a.txt")), "a");
  EXPECT_EQ(ReadFile(dir.NativeOf(u"sub/inner.txt")), "inner");
}

TEST_P(RenameNoReplace, FailsForAMissingSourceOrAnEmptyName) {
  dir.Write(u"a.txt", "a");
  EXPECT_EQ(Rename(u"missing.txt", u"b.txt").error, ENOENT);
  EXPECT_EQ(Rename(u"a.txt", u"").error, ENOENT);
  EXPECT_EQ(Rename(u"", u"b.txt").error, ENOENT);
  EXPECT_EQ(Rename(u"a.txt", u"no-folder/b.txt").error, ENOENT);
  EXPECT_EQ(dir.Names(), List({u"a.txt"}));
  EXPECT_EQ(ReadFile(dir.NativeOf(u"a.txt")), "a");
}

// Two hard links are two directory entries of one file: neither may take the other's place, and a rename of
// one leaves the other.
TEST_P(RenameNoReplace, KeepsBothNamesOfAHardLinkedFile) {
  dir.Write(u"a.txt", "shared");
  ASSERT_EQ(link(dir.NativeOf(u"a.txt").c_str(), dir.NativeOf(u"b.txt").c_str()), 0);
  EXPECT_EQ(Rename(u"a.txt", u"b.txt").error, EEXIST);
  EXPECT_EQ(dir.Names(), List({u"a.txt", u"b.txt"}));
  ASSERT_TRUE(Rename(u"a.txt", u"c.txt").ok());
  EXPECT_EQ(dir.Names(), List({u"b.txt", u"c.txt"}));
  EXPECT_EQ(ReadFile(dir.NativeOf(u"b.txt")), "shared");
  EXPECT_EQ(ReadFile(dir.NativeOf(u"c.txt")), "shared");
  EXPECT_EQ(fs::hard_link_count(dir.NativeOf(u"c.txt")), 2u);
}

// A symbolic link is a directory entry of its own: the link moves, never its target; and a link, a dangling one
// too, keeps its name against a rename onto it.
TEST_P(RenameNoReplace, MovesASymbolicLinkNeverItsTarget) {
  dir.Write(u"target.txt", "target");
  fs::create_symlink("target.txt", dir.NativeOf(u"link.txt"));
  fs::create_symlink("missing.txt", dir.NativeOf(u"dangling.txt"));
  ASSERT_TRUE(Rename(u"link.txt", u"LINK.TXT").ok());
  EXPECT_EQ(fs::read_symlink(dir.NativeOf(u"LINK.TXT")), "target.txt");
  EXPECT_EQ(Rename(u"target.txt", u"dangling.txt").error, EEXIST);
  EXPECT_EQ(fs::read_symlink(dir.NativeOf(u"dangling.txt")), "missing.txt");
  EXPECT_EQ(ReadFile(dir.NativeOf(u"target.txt")), "target");
  EXPECT_EQ(dir.Names(), List({u"LINK.TXT", u"dangling.txt", u"target.txt"}));
}

// Even the file's own name counts as taken: the caller decides what a rename onto the same entry means.
TEST_P(RenameNoReplace, RenamingAFileOntoItselfIsRefusedAndKeepsIt) {
  dir.Write(u"a.txt", "a");
  EXPECT_EQ(Rename(u"a.txt", u"a.txt").error, EEXIST);
  EXPECT_EQ(dir.Contents(), (std::map<std::u16string, std::string>{{u"a.txt", "a"}}));
}

// A name that is not UTF-8 is renamed by its exact bytes, there and back.
TEST_P(RenameNoReplace, RenamesANameThatIsNotUtf8) {
  const std::u16string odd = platform::TextFromNative("\xFF\xFE-\x83\x65.txt");
  dir.Write(odd, "odd");
  ASSERT_TRUE(Rename(odd, u"plain.txt").ok());
  ASSERT_TRUE(Rename(u"plain.txt", odd).ok());
  EXPECT_TRUE(fs::exists(dir.Path() / "\xFF\xFE-\x83\x65.txt"));
  EXPECT_EQ(ReadFile(dir.Path() / "\xFF\xFE-\x83\x65.txt"), "odd");
}

// A rename that the system refuses after the target was claimed (across file systems) leaves the source and no
// trace at the target.
TEST_P(RenameNoReplace, AFailedMoveLeavesNoPlaceholder) {
  struct stat local, shm;
  if (stat(dir.Path().c_str(), &local) != 0 || stat("/dev/shm", &shm) != 0 || local.st_dev == shm.st_dev) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  std::string pattern = "/dev/shm/morvane2-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path other = pattern;
  std::ofstream(other / "away.txt") << "away";
  const std::string from = (other / "away.txt").string();
  const std::string to = dir.Path() / "here.txt";
  const platform::SysResult result =
      GetParam() == RenameStrategy::NoReplaceFlag
          ? Fs().RenameNoReplace(platform::TextFromNative(from), platform::TextFromNative(to))
          : platform::posix::RenameNoReplaceNative(from, to, GetParam());
  EXPECT_EQ(result.error, EXDEV);
  EXPECT_EQ(ReadFile(from), "away");
  EXPECT_TRUE(dir.Names().empty());
  fs::remove_all(other);
}

INSTANTIATE_TEST_SUITE_P(Strategies, RenameNoReplace,
                         ::testing::Values(RenameStrategy::NoReplaceFlag, RenameStrategy::HardLink,
                                           RenameStrategy::ReserveThenRename),
                         [](const auto& info) {
                           switch (info.param) {
                             case RenameStrategy::NoReplaceFlag: return "NoReplaceFlag";
                             case RenameStrategy::HardLink: return "HardLink";
                             default: return "ReserveThenRename";
                           }
                         });

// ---- The link fallback when an unlink fails ----

// The unlinks a case makes fail, with EBUSY (a name a file system holds), counted.
struct FailingUnlinks {
  bool oldName = false;
  bool newName = false;
};
FailingUnlinks g_failing;
std::string g_oldName;

int FailingUnlink(const char* path) {
  const bool old = g_oldName == path;
  if ((old && g_failing.oldName) || (!old && g_failing.newName)) {
    errno = EBUSY;
    return -1;
  }
  return unlink(path);
}

// What the rename told its observer of the link.
struct LinkLog : platform::PlaceholderObserver {
  std::vector<std::string> told;
  bool BeforePlaceholder(const std::u16string&, const std::u16string&) override { return true; }
  void PlaceholderGone(const std::u16string&) override {}
  bool BeforeLink(const std::u16string& from, const std::u16string& to) override {
    told.push_back("link " + fs::path(from).filename().string() + " " + fs::path(to).filename().string());
    return true;
  }
  void LinkSettled(const std::u16string&, const std::u16string&) override { told.push_back("settled"); }
};

// A failed unlink of the old name after the link is the rename's error, never its success; the file ends under
// its old name alone, or, where the new link cannot be removed either, under both with the link left open.
TEST(RenameNoReplaceLink, AFailedUnlinkIsAnErrorAndTheLinkStaysOpenWhileTheFileHasTwoNames) {
  const struct {
    const char* name;
    FailingUnlinks failing;
    int error;
    std::vector<std::u16string> names;
    std::vector<std::string> told;
  } cases[] = {
      {"both unlinks work", {false, false}, 0, {u"b.txt"}, {"link a.txt b.txt", "settled"}},
      {"the old name cannot be unlinked", {true, false}, EBUSY, {u"a.txt"}, {"link a.txt b.txt", "settled"}},
      {"neither name can be unlinked", {true, true}, EBUSY, {u"a.txt", u"b.txt"}, {"link a.txt b.txt"}},
  };
  static const platform::posix::LinkCalls calls{&link, &FailingUnlink};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    dir.Write(u"a.txt", "the file");
    g_failing = c.failing;
    g_oldName = (dir.Path() / "a.txt").string();
    LinkLog log;
    platform::PlaceholderObserver* previous = platform::SetPlaceholderObserver(&log);
    platform::posix::SetLinkCalls(&calls);
    const platform::SysResult result =
        platform::posix::RenameNoReplaceNative(g_oldName, (dir.Path() / "b.txt").string(), RenameStrategy::HardLink);
    platform::posix::SetLinkCalls(nullptr);
    platform::SetPlaceholderObserver(previous);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(dir.Names(), c.names);
    for (const auto& name : dir.Names()) EXPECT_EQ(dir.Contents()[name], "the file");
    EXPECT_EQ(log.told, c.told);
  }
}

// ---- EntryName and ShortPath ----

TEST(EntryName, GivesTheExactEntryAndNothingForAMissingOne) {
  TempFolder dir;
  dir.Write(u"Readme.txt", "r");
  dir.MakeFolder(u"Sub");
  dir.Write(u"Sub/inner.txt", "i");
  const std::u16string odd = platform::TextFromNative("\xFF.bin");
  dir.Write(odd, "o");
  const struct {
    std::u16string relative;
    std::optional<std::u16string> expected;
  } cases[] = {
      {u"Readme.txt", u"Readme.txt"},
      {u"Sub", u"Sub"},
      {u"Sub/", u"Sub"},
      {u"Sub/inner.txt", u"inner.txt"},
      {u"Sub/../Readme.txt", u"Readme.txt"},
      {odd, odd},
      {u"README.TXT", std::nullopt},  // the local file system is case-sensitive
      {u"Re*.txt", std::nullopt},     // POSIX names are literal: no wildcards
      {u"missing.txt", std::nullopt},
      {u"Sub/missing/inner.txt", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf8FromText(c.relative));
    EXPECT_EQ(Fs().EntryName(dir.TextOf(c.relative)), c.expected);
  }
  EXPECT_EQ(Fs().EntryName(u"/"), std::optional<std::u16string>(u"/"));
  EXPECT_EQ(Fs().EntryName(u""), std::nullopt);
  EXPECT_EQ(Fs().EntryName(dir.TextOf(std::u16string(u"Readme.txt\0x", 12))), std::nullopt);
}

TEST(ShortPath, TheLocalFileSystemKeepsNoShortNames) {
  TempFolder dir;
  dir.Write(u"Long File Name.txt", "l");
  EXPECT_EQ(Fs().ShortPath(dir.TextOf(u"Long File Name.txt")), std::nullopt);
  EXPECT_EQ(Fs().ShortPath(dir.TextOf(u"missing.txt")), std::nullopt);
}

// ---- CanOpenForReading ----

TEST(CanOpenForReading, OnlyReadableFilesPass) {
  TempFolder dir;
  dir.Write(u"file.txt", "x");
  dir.Write(u"empty.txt", "");
  dir.MakeFolder(u"folder");
  ASSERT_EQ(mkfifo(dir.NativeOf(u"fifo").c_str(), 0644), 0);
  fs::create_symlink(dir.NativeOf(u"file.txt"), dir.NativeOf(u"link.txt"));
  fs::create_symlink(dir.NativeOf(u"gone.txt"), dir.NativeOf(u"dangling.txt"));
  const struct {
    std::u16string path;
    bool expected;
  } cases[] = {
      {dir.TextOf(u"file.txt"), true},
      {dir.TextOf(u"empty.txt"), true},
      {dir.TextOf(u"link.txt"), true},
      {dir.TextOf(u"folder"), false},
      {dir.TextOf(u"missing.txt"), false},
      {dir.TextOf(u"dangling.txt"), false},
      {dir.TextOf(u"fifo"), false},
      {u"/dev/null", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf8FromText(c.path));
    EXPECT_EQ(Fs().CanOpenForReading(c.path), c.expected);
  }
}

TEST(CanOpenForReading, AFileWithoutReadPermissionFails) {
  TempFolder dir;
  dir.Write(u"locked.txt", "x");
  dir.Write(u"open.txt", "x");
  ASSERT_EQ(chmod(dir.NativeOf(u"locked.txt").c_str(), 0), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::optional<bool> passed = AsUnprivilegedUser([&] {
    return !Fs().CanOpenForReading(dir.TextOf(u"locked.txt")) && Fs().CanOpenForReading(dir.TextOf(u"open.txt"));
  });
  if (!passed) GTEST_SKIP() << "cannot become the user nobody to check permissions";
  EXPECT_TRUE(*passed) << "a file without read permission passed, or a readable one failed";
}

// ---- LookAt ----

// The one look of a run answers as the three calls it stands for, on every kind of entry.
TEST(LookAt, AgreesWithEntryNameLookupAndCanOpenForReading) {
  TempFolder dir;
  dir.Write(u"file.txt", "x");
  dir.MakeFolder(u"folder");
  dir.Write(u"folder/inner.txt", "y");
  ASSERT_EQ(mkfifo(dir.NativeOf(u"fifo").c_str(), 0644), 0);
  ASSERT_EQ(link(dir.NativeOf(u"file.txt").c_str(), dir.NativeOf(u"hard.txt").c_str()), 0);
  fs::create_symlink(dir.NativeOf(u"file.txt"), dir.NativeOf(u"link.txt"));
  fs::create_symlink(dir.NativeOf(u"gone.txt"), dir.NativeOf(u"dangling.txt"));
  fs::create_symlink(dir.NativeOf(u"folder"), dir.NativeOf(u"folderlink"));
  const std::u16string paths[] = {
      dir.TextOf(u"file.txt"),
      dir.TextOf(u"hard.txt"),
      dir.TextOf(u"folder"),
      dir.TextOf(u"folder/inner.txt"),
      dir.TextOf(u"file.txt"),
      dir.TextOf(u"fifo"),
      dir.TextOf(u"link.txt"),
      dir.TextOf(u"dangling.txt"),
      dir.TextOf(u"folderlink"),
      dir.TextOf(u"missing.txt"),
      dir.TextOf(u"file.txt/"),
      dir.TextOf(u"folder/"),
      dir.TextOf(u"folder/."),
      dir.TextOf(u"nofolder/x.txt"),
      u"/",
      u"/dev/null",
      u"",
  };
  for (const std::u16string& path : paths) {
    SCOPED_TRACE(platform::Utf8FromText(path));
    const std::optional<platform::EntryLook> look = Fs().LookAt(path);
    const std::optional<platform::EntryInfo> info = Fs().Lookup(path);
    const std::optional<std::u16string> name = Fs().EntryName(path);
    ASSERT_EQ(look.has_value(), info.has_value() && name.has_value());
    if (!look) continue;
    EXPECT_EQ(look->storedName, *name);
    EXPECT_EQ(look->info.kind, info->kind);
    EXPECT_EQ(look->info.id, info->id);
    EXPECT_EQ(look->info.links, info->links);
    EXPECT_EQ(look->readable, info->kind != platform::EntryKind::Folder && Fs().CanOpenForReading(path));
  }
}

TEST(LookAt, FollowsTheLookupsFromFolderToFolder) {
  TempFolder dir;
  dir.MakeFolder(u"a");
  dir.MakeFolder(u"b");
  dir.Write(u"a/same.txt", "in a");
  dir.Write(u"b/same.txt", "in b");
  for (const char16_t* folder : {u"a", u"b", u"a", u"b"}) {
    const std::u16string path = dir.TextOf(std::u16string(folder) + u"/same.txt");
    SCOPED_TRACE(platform::Utf8FromText(path));
    const auto look = Fs().LookAt(path);
    ASSERT_TRUE(look.has_value());
    EXPECT_EQ(look->info.id, Fs().Identity(path));
  }
  // A folder removed and made again under its name is looked into anew: the file in it now is found.
  fs::remove_all(dir.NativeOf(u"b"));
  EXPECT_FALSE(Fs().LookAt(dir.TextOf(u"b/same.txt")).has_value());
  dir.MakeFolder(u"b");
  dir.Write(u"b/same.txt", "again");
  const auto again = Fs().LookAt(dir.TextOf(u"b/same.txt"));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->info.id, Fs().Identity(dir.TextOf(u"b/same.txt")));
}

// A rename in the folder that the lookups hold open goes relative to it, and is as safe as by the paths.
TEST(LookAt, RenamesInTheFolderHeldNeverReplaceAndFollowTheFolder) {
  TempFolder dir;
  dir.MakeFolder(u"f");
  dir.Write(u"f/a.txt", "a");
  dir.Write(u"f/taken.txt", "taken");
  ASSERT_TRUE(Fs().LookAt(dir.TextOf(u"f/a.txt")).has_value());
  EXPECT_EQ(Fs().RenameNoReplace(dir.TextOf(u"f/a.txt"), dir.TextOf(u"f/taken.txt")).error, EEXIST);
  EXPECT_EQ(Fs().RenameNoReplace(dir.TextOf(u"f/missing.txt"), dir.TextOf(u"f/new.txt")).error, ENOENT);
  EXPECT_EQ(Fs().RenameNoReplace(dir.TextOf(u"f/a.txt"), dir.TextOf(u"f/b.txt")).error, 0);
  EXPECT_EQ(ReadFile(dir.NativeOf(u"f/b.txt")), "a");
  EXPECT_EQ(ReadFile(dir.NativeOf(u"f/taken.txt")), "taken");
  EXPECT_FALSE(fs::exists(dir.NativeOf(u"f/a.txt")));
  // The folder made anew under its name after the lookup: the rename finds the file there.
  fs::rename(dir.NativeOf(u"f"), dir.NativeOf(u"old"));
  dir.MakeFolder(u"f");
  dir.Write(u"f/c.txt", "c");
  EXPECT_EQ(Fs().RenameNoReplace(dir.TextOf(u"f/c.txt"), dir.TextOf(u"f/d.txt")).error, 0);
  EXPECT_EQ(ReadFile(dir.NativeOf(u"f/d.txt")), "c");
  EXPECT_FALSE(fs::exists(dir.NativeOf(u"f/c.txt")));
  EXPECT_EQ(ReadFile(dir.NativeOf(u"old/b.txt")), "a");
}

// A folder moved away while the lookups held it, and another made at its path with files of the same names
// (a copy kept, an archive unpacked again): the lookups and the renames act on the folder the path names now,
// never on the one moved away.
TEST(LookAt, AFolderMovedAwayAndMadeAgainWithTheSameNamesIsLookedIntoAnew) {
  TempFolder dir;
  dir.MakeFolder(u"f");
  dir.Write(u"f/a.txt", "old a");
  dir.Write(u"f/b.txt", "old b");
  ASSERT_TRUE(Fs().LookAt(dir.TextOf(u"f/a.txt")).has_value());
  fs::rename(dir.NativeOf(u"f"), dir.NativeOf(u"moved"));
  dir.MakeFolder(u"f");
  dir.Write(u"f/b.txt", "new b");
  const auto look = Fs().LookAt(dir.TextOf(u"f/b.txt"));
  ASSERT_TRUE(look.has_value());
  EXPECT_EQ(look->info.id, Fs().Identity(dir.TextOf(u"f/b.txt")));
  EXPECT_EQ(Fs().RenameNoReplace(dir.TextOf(u"f/b.txt"), dir.TextOf(u"f/B.txt")).error, 0);
  EXPECT_EQ(ReadFile(dir.NativeOf(u"f/B.txt")), "new b");
  EXPECT_FALSE(fs::exists(dir.NativeOf(u"f/b.txt")));
  EXPECT_EQ(ReadFile(dir.NativeOf(u"moved/b.txt")), "old b");
  EXPECT_FALSE(fs::exists(dir.NativeOf(u"moved/B.txt")));
}

// The renames of a batch come after its lookups: a folder moved away in between keeps its files, and a rename
// there would succeed on a file the path no longer names, recorded under that path.
TEST(LookAt, ARenameAfterTheFolderMovedAwayActsOnThePathAsItIsNow) {
  TempFolder dir;
  dir.MakeFolder(u"f");
  dir.Write(u"f/a.txt", "a");
  ASSERT_TRUE(Fs().LookAt(dir.TextOf(u"f/a.txt")).has_value());
  fs::rename(dir.NativeOf(u"f"), dir.NativeOf(u"moved"));
  EXPECT_EQ(Fs().RenameNoReplace(dir.TextOf(u"f/a.txt"), dir.TextOf(u"f/A.txt")).error, ENOENT);
  dir.MakeFolder(u"f");
  EXPECT_EQ(Fs().RenameNoReplace(dir.TextOf(u"f/a.txt"), dir.TextOf(u"f/A.txt")).error, ENOENT);
  EXPECT_EQ(ReadFile(dir.NativeOf(u"moved/a.txt")), "a");
  EXPECT_FALSE(fs::exists(dir.NativeOf(u"moved/A.txt")));
  EXPECT_FALSE(fs::exists(dir.NativeOf(u"f/A.txt")));
}

TEST(LookAt, AFileWithoutReadPermissionIsNotReadable) {
  TempFolder dir;
  dir.Write(u"locked.txt", "x");
  dir.Write(u"open.txt", "x");
  ASSERT_EQ(chmod(dir.NativeOf(u"locked.txt").c_str(), 0), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::optional<bool> passed = AsUnprivilegedUser([&] {
    const auto locked = Fs().LookAt(dir.TextOf(u"locked.txt"));
    const auto open = Fs().LookAt(dir.TextOf(u"open.txt"));
    return locked && !locked->readable && open && open->readable;
  });
  if (!passed) GTEST_SKIP() << "cannot become the user nobody to check permissions";
  EXPECT_TRUE(*passed) << "a file without read permission passed, or a readable one failed";
}

// ---- WriteFileAtomic ----

TEST(WriteFileAtomic, WritesANewFileAndLeavesNothingElse) {
  TempFolder dir;
  const std::string bytes = std::string("line 1\r\nzero \0 byte\r\n", 21) + "\x83\x65";
  ASSERT_TRUE(Fs().WriteFileAtomic(dir.TextOf(u"run.log"), bytes).ok());
  EXPECT_EQ(dir.Names(), List({u"run.log"}));
  EXPECT_EQ(ReadFile(dir.NativeOf(u"run.log")), bytes);
}

TEST(WriteFileAtomic, ReplacesAnExistingFileAndKeepsItsMode) {
  TempFolder dir;
  dir.Write(u"run.log", "old and longer than the new text");
  ASSERT_EQ(chmod(dir.NativeOf(u"run.log").c_str(), 0640), 0);
  ASSERT_TRUE(Fs().WriteFileAtomic(dir.TextOf(u"run.log"), "new").ok());
  EXPECT_EQ(ReadFile(dir.NativeOf(u"run.log")), "new");
  EXPECT_EQ(fs::status(dir.NativeOf(u"run.log")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(dir.Names(), List({u"run.log"}));
}

TEST(WriteFileAtomic, AFailureLeavesTheOldFileAsItWas) {
  TempFolder dir;
  dir.Write(u"run.log", "old");
  dir.MakeFolder(u"folder.log");
  EXPECT_FALSE(Fs().WriteFileAtomic(dir.TextOf(u"folder.log"), "new").ok());
  EXPECT_TRUE(fs::is_directory(dir.NativeOf(u"folder.log")));
  EXPECT_EQ(Fs().WriteFileAtomic(dir.TextOf(u"no-folder/run.log"), "new").error, ENOENT);
  {
    testplatform::ReadOnlyFolder readOnly(dir.Path());
    if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
    EXPECT_FALSE(Fs().WriteFileAtomic(dir.TextOf(u"run.log"), "new").ok());
  }
  EXPECT_EQ(ReadFile(dir.NativeOf(u"run.log")), "old");
  EXPECT_EQ(dir.Names(), List({u"folder.log", u"run.log"}));
}

// A settings file or a log kept as a symbolic link (a dotfile manager's link into its repository) is written
// through: the file it points to gets the new bytes and the link stays a link. A link that points nowhere is
// not replaced by a file.
TEST(WriteFileAtomic, WritesThroughASymbolicLinkAndKeepsTheLink) {
  TempFolder dir;
  dir.MakeFolder(u"repo");
  dir.Write(u"repo/settings.ini", "old");
  fs::create_symlink("repo/settings.ini", dir.NativeOf(u"settings.ini"));
  fs::create_symlink("repo/gone.ini", dir.NativeOf(u"dangling.ini"));
  ASSERT_TRUE(Fs().WriteFileAtomic(dir.TextOf(u"settings.ini"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir.NativeOf(u"settings.ini")));
  EXPECT_EQ(ReadFile(dir.NativeOf(u"repo/settings.ini")), "new");
  EXPECT_EQ(dir.Names(), List({u"dangling.ini", u"repo", u"settings.ini"}));
  EXPECT_EQ(fs::directory_iterator(dir.NativeOf(u"repo"))->path().filename(), "settings.ini");

  EXPECT_FALSE(Fs().WriteFileAtomic(dir.TextOf(u"dangling.ini"), "new").ok());
  EXPECT_EQ(fs::read_symlink(dir.NativeOf(u"dangling.ini")), "repo/gone.ini");
}

// A file its owner made read-only is not replaced behind its back by a rename over it, as writing into it would
// fail too.
TEST(WriteFileAtomic, LeavesAFileThatMayNotBeWritten) {
  TempFolder dir;
  dir.Write(u"run.log", "protected");
  ASSERT_EQ(chmod(dir.NativeOf(u"run.log").c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  const std::optional<bool> refused =
      AsUnprivilegedUser([&] { return !Fs().WriteFileAtomic(dir.TextOf(u"run.log"), "new").ok(); });
  if (!refused) GTEST_SKIP() << "cannot become the user nobody to check permissions";
  EXPECT_TRUE(*refused) << "a read-only file was replaced";
  EXPECT_EQ(ReadFile(dir.NativeOf(u"run.log")), "protected");
  EXPECT_EQ(dir.Names(), List({u"run.log"}));
}

// Something that is not a file is never put aside for a file of the log's bytes: a FIFO stays a FIFO.
TEST(WriteFileAtomic, RefusesToReplaceWhatIsNotAFile) {
  TempFolder dir;
  ASSERT_EQ(mkfifo(dir.NativeOf(u"fifo.log").c_str(), 0644), 0);
  EXPECT_FALSE(Fs().WriteFileAtomic(dir.TextOf(u"fifo.log"), "new").ok());
  EXPECT_TRUE(fs::is_fifo(dir.NativeOf(u"fifo.log")));
  EXPECT_EQ(dir.Names(), List({u"fifo.log"}));
}

// ---- Folder listing and small queries ----

TEST(ListFolder, GivesEveryEntryWithItsKind) {
  TempFolder dir;
  dir.Write(u"file.txt", "x");
  dir.Write(u".hidden", "h");
  dir.MakeFolder(u"folder");
  const std::u16string odd = platform::TextFromNative("\xFF.bin");
  dir.Write(odd, "o");
  fs::create_symlink(dir.NativeOf(u"file.txt"), dir.NativeOf(u"to-file"));
  fs::create_symlink(dir.NativeOf(u"folder"), dir.NativeOf(u"to-folder"));
  fs::create_symlink(dir.NativeOf(u"gone"), dir.NativeOf(u"dangling"));
  ASSERT_EQ(mkfifo(dir.NativeOf(u"fifo").c_str(), 0644), 0);

  const auto entries = Fs().ListFolder(dir.Text());
  ASSERT_TRUE(entries);
  std::map<std::u16string, std::pair<platform::EntryKind, bool>> found;
  for (const auto& entry : *entries) found[entry.name] = {entry.kind, entry.hidden};
  using K = platform::EntryKind;
  const std::map<std::u16string, std::pair<platform::EntryKind, bool>> expected = {
      {u"file.txt", {K::File, false}},  {u".hidden", {K::File, true}},  {u"folder", {K::Folder, false}},
      {odd, {K::File, false}},          {u"to-file", {K::File, false}}, {u"to-folder", {K::Folder, false}},
      {u"dangling", {K::Other, false}}, {u"fifo", {K::Other, false}},
  };
  EXPECT_EQ(found, expected);
  EXPECT_EQ(Fs().ListFolder(dir.TextOf(u"missing")), std::nullopt);
  EXPECT_EQ(Fs().ListFolder(dir.TextOf(u"file.txt")), std::nullopt);
}

TEST(FileQueries, OrdinaryFileExistsAndIsFolder) {
  TempFolder dir;
  dir.Write(u"file.txt", "x");
  dir.Write(u".hidden.log", "h");
  dir.MakeFolder(u"folder");
  const struct {
    std::u16string name;
    bool ordinaryFile;
    bool folder;
  } cases[] = {
      {u"file.txt", true, false},
      {u".hidden.log", true, false},  // would be replaced by the log writer: the user must be asked
      {u"folder", false, true},
      {u"missing", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf8FromText(c.name));
    EXPECT_EQ(Fs().OrdinaryFileExists(dir.TextOf(c.name)), c.ordinaryFile);
    EXPECT_EQ(Fs().IsFolder(dir.TextOf(c.name)), c.folder);
  }
}

TEST(FileQueries, TempDirFollowsTmpdirWhenItNamesAFolder) {
  TempFolder dir;
  const char* saved = std::getenv("TMPDIR");
  const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("TMPDIR", dir.Path().c_str(), 1);
  EXPECT_EQ(Fs().TempDir(), dir.Text() + u"/");
  setenv("TMPDIR", (dir.Path() / "missing").c_str(), 1);
  EXPECT_EQ(Fs().TempDir(), u"/tmp/");
  unsetenv("TMPDIR");
  EXPECT_EQ(Fs().TempDir(), u"/tmp/");
  if (old) setenv("TMPDIR", old->c_str(), 1);
}

TEST(FileQueries, FreeBytesOfTheVolume) {
  TempFolder dir;
  const auto free = Fs().FreeBytes(dir.Text());
  ASSERT_TRUE(free);
  // Other programs write meanwhile, so the figure can only be close: within 1 GiB, and never above the size.
  const auto space = fs::space(dir.Path());
  EXPECT_LE(*free, space.capacity);
  EXPECT_NEAR(static_cast<double>(*free), static_cast<double>(space.available), 1024.0 * 1024 * 1024);
  EXPECT_EQ(Fs().FreeBytes(dir.TextOf(u"missing")), std::nullopt);
}

TEST(FileQueries, CurrentDirFollowsSetCurrentDir) {
  TempFolder dir;
  dir.MakeFolder(u"sub");
  const std::u16string before = Fs().CurrentDir();
  ASSERT_TRUE(Fs().SetCurrentDir(dir.TextOf(u"sub")).ok());
  EXPECT_EQ(Fs().CurrentDir(), platform::TextFromNative(fs::canonical(dir.NativeOf(u"sub")).string()));
  EXPECT_EQ(Fs().SetCurrentDir(dir.TextOf(u"missing")).error, ENOENT);
  ASSERT_TRUE(Fs().SetCurrentDir(before).ok());
  EXPECT_EQ(Fs().CurrentDir(), before);
}

// ---- Identity and entries: what the rename step asks before and after a refused rename ----

TEST(FileSystem, IdentityAndSameEntryTellFilesAndEntriesApart) {
  TempFolder dir;
  dir.Write(u"readme.txt", "lower");
  dir.Write(u"README.TXT", "upper");
  dir.MakeFolder(u"sub");
  ASSERT_EQ(link(dir.NativeOf(u"readme.txt").c_str(), dir.NativeOf(u"hard.txt").c_str()), 0);
  fs::create_symlink("readme.txt", dir.NativeOf(u"link.txt"));
  const auto file = Fs().Identity(dir.TextOf(u"readme.txt"));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(Fs().Identity(dir.TextOf(u"hard.txt")), file);
  EXPECT_NE(Fs().Identity(dir.TextOf(u"README.TXT")), file);
  EXPECT_NE(Fs().Identity(dir.TextOf(u"link.txt")), file) << "a symbolic link is an entry of its own";
  EXPECT_FALSE(Fs().Identity(dir.TextOf(u"missing.txt")).has_value());
  EXPECT_EQ(Fs().Lookup(dir.TextOf(u"sub"))->kind, platform::EntryKind::Folder);
  EXPECT_EQ(Fs().Lookup(dir.TextOf(u"readme.txt"))->kind, platform::EntryKind::File);
  EXPECT_EQ(Fs().Lookup(dir.TextOf(u"link.txt"))->kind, platform::EntryKind::Other);

  EXPECT_TRUE(Fs().SameEntry(dir.TextOf(u"readme.txt"), dir.TextOf(u"readme.txt")));
  EXPECT_FALSE(Fs().SameEntry(dir.TextOf(u"readme.txt"), dir.TextOf(u"README.TXT")));
  EXPECT_FALSE(Fs().SameEntry(dir.TextOf(u"readme.txt"), dir.TextOf(u"hard.txt")));
  EXPECT_FALSE(Fs().SameEntry(dir.TextOf(u"readme.txt"), dir.TextOf(u"Readme.txt")));
}

TEST(FileSystem, NameFitsCountsTheBytesTheFolderTakes) {
  TempFolder dir;
  EXPECT_TRUE(Fs().NameFits(dir.Text(), std::u16string(255, u'a')));
  EXPECT_FALSE(Fs().NameFits(dir.Text(), std::u16string(256, u'a')));
  EXPECT_TRUE(Fs().NameFits(dir.Text(), std::u16string(85, u'ａ')));   // 255 bytes in UTF-8
  EXPECT_FALSE(Fs().NameFits(dir.Text(), std::u16string(86, u'ａ')));  // 258
}

// ---- The seam ----

// Answers one call differently and passes the rest on to the real file system.
class FolderlessFileSystem : public testsupport::ForwardingFs {
public:
  bool IsFolder(const std::u16string&) override { return false; }
};

// A folder that takes no rename is told apart from one that does, without trying a rename.
TEST(RenameAccess, AFolderWithoutWritePermissionTakesNoRename) {
  TempFolder folder;
  folder.Write(u"readme.txt", "readme");
  EXPECT_EQ(Fs().RenameAccessOf(folder.TextOf(u"readme.txt")), platform::RenameAccess::Allowed);
  {
    testplatform::ReadOnlyFolder readOnly(folder.Path());
    if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
    // The decision is kept for a run's files one after another, but not past a change of folder.
    TempFolder other;
    other.Write(u"a.txt", "a");
    EXPECT_EQ(Fs().RenameAccessOf(other.TextOf(u"a.txt")), platform::RenameAccess::Allowed);
    EXPECT_EQ(Fs().RenameAccessOf(folder.TextOf(u"readme.txt")), platform::RenameAccess::FolderReadOnly);
    EXPECT_EQ(Fs().RenameAccessOf(folder.TextOf(u"missing.txt")), platform::RenameAccess::FolderReadOnly);
  }
}

// In a sticky folder such as /tmp a user may rename only the files that are his, or all where the folder is.
TEST(RenameAccess, AStickyFolderTakesNoRenameOfAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
  TempFolder folder;
  folder.Write(u"roots.txt", "root's");
  folder.Write(u"nobodys.txt", "nobody's");
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(chown(folder.NativeOf(u"nobodys.txt").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(folder.Path().c_str(), 01777), 0);
  // The temporary folder's parent lets that user through, as /tmp does.
  const pid_t child = fork();
  if (child == 0) {
    if (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0) _exit(10);
    if (Fs().RenameAccessOf(folder.TextOf(u"roots.txt")) != platform::RenameAccess::OtherUsersFile) _exit(11);
    if (Fs().RenameAccessOf(folder.TextOf(u"nobodys.txt")) != platform::RenameAccess::Allowed) _exit(12);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 11) << "root's file counted as the user's own";
  EXPECT_NE(WEXITSTATUS(status), 12) << "the user's own file refused";
  if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "cannot become the user nobody here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Root may rename any.
  EXPECT_EQ(Fs().RenameAccessOf(folder.TextOf(u"roots.txt")), platform::RenameAccess::Allowed);
  chmod(folder.Path().c_str(), 0755);
}

TEST(ScopedFileSystem, ReplacesTheFileSystemForItsLifetimeAndNests) {
  TempFolder dir;
  FolderlessFileSystem outer, inner;
  EXPECT_EQ(&Fs(), &platform::RealFileSystem());
  {
    platform::ScopedFileSystem first(outer);
    EXPECT_EQ(&Fs(), &outer);
    EXPECT_FALSE(Fs().IsFolder(dir.Text()));
    {
      platform::ScopedFileSystem second(inner);
      EXPECT_EQ(&Fs(), &inner);
    }
    EXPECT_EQ(&Fs(), &outer);
  }
  EXPECT_EQ(&Fs(), &platform::RealFileSystem());
  EXPECT_TRUE(Fs().IsFolder(dir.Text()));
}

}  // namespace
