// SPDX-License-Identifier: GPL-3.0-or-later
// The name functions and the rename step on Windows files: long paths from short spellings, short names, the
// SFN rename, and the run log saved in CP932.
#include "core/FileNames.h"
#include "core/Options.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/basMorvane.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"

#include "tests/platform/win32/Win32TestSupport.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using testsupport::TempFolder;
using win32test::ReadRaw;

// Runs the name functions of core on real files, where the system itself decides on stored and
// short names. LongPathGet and SfnNameGet are asked for a path and their answers compared with
// what the folder holds; FileNameChange then renames files, and the tests check the names, the
// contents and the list of renamed files. The expected short names are asked from the system at
// run time, since they cannot be known beforehand. The last test saves a run log and compares its
// bytes, which makes sense only under code page 932.
std::u16string LastComponent(const std::u16string& path) { return path.substr(path.find_last_of(u'\\') + 1); }

// The short name the system keeps for a file of the folder.
std::u16string ShortNameOf(const TempFolder& folder, const std::u16string& name) {
  // The name may contain folders, but only its last component comes back. A failed lookup gives an
  // empty string, which the callers have to check before they build a path from it.
  const auto shortPath = platform::Fs().ShortPath(folder.TextOf(name));
  return shortPath ? LastComponent(*shortPath) : std::u16string();
}

TEST(Win32NamesOnDisk, LongPathGetTurnsAnySpellingIntoTheStoredLongPath) {
  TempFolder folder;
  folder.MakeFolder(u"Program Files Long");
  folder.Write(u"Program Files Long\\Read Me First.Txt", "x");
  const std::u16string folderShort = ShortNameOf(folder, u"Program Files Long");
  const std::u16string fileShort = ShortNameOf(folder, u"Program Files Long\\Read Me First.Txt");
  ASSERT_FALSE(folderShort.empty());
  ASSERT_FALSE(fileShort.empty());
  // Without a short name of its own the folder would make the short-folder case below a repeat of
  // the long one.
  ASSERT_NE(folderShort, u"Program Files Long");

  const std::u16string base = folder.Text();
  const std::u16string expected = base + u"\\Program Files Long\\Read Me First.Txt";
  // The test folder itself may hold short-name spellings of its own; its canonical form is what the lookup gives.
  const std::u16string canonicalBase = core::LongPathGet(base);
  ASSERT_FALSE(canonicalBase.empty());
  const std::u16string canonical = canonicalBase + u"\\Program Files Long\\Read Me First.Txt";
  std::u16string lowerDrive = base;
  // Setting bit 0x20 turns an ASCII capital into its small letter, 'C' (0x43) into 'c' (0x63), and
  // leaves a small letter as it is.
  lowerDrive[0] = static_cast<char16_t>(lowerDrive[0] | 0x20);
  // Queries are built on base and results on canonicalBase, because the two may be spelled
  // differently. A folder loses its trailing backslash, but a drive root keeps it: "c:\" gives
  // "C:\". A missing file gives an empty string and not the path as asked.
  const struct {
    const char* label;
    std::u16string path;
    std::u16string result;
  } cases[] = {
      {"long spelling", expected, canonical},
      {"short folder and short file", base + u"\\" + folderShort + u"\\" + fileShort, canonical},
      {"short file in other letter case", base + u"\\program files long\\" + names::LowerChars(fileShort), canonical},
      {"lower-case drive letter", lowerDrive + u"\\Program Files Long\\Read Me First.Txt", canonical},
      {"wildcard in the last component gives the match", base + u"\\Program Files Long\\Read*", canonical},
      {"trailing backslash of a folder dropped", base + u"\\PROGRAM FILES LONG\\",
       canonicalBase + u"\\Program Files Long"},
      {"missing file", base + u"\\Program Files Long\\missing.txt", u""},
      {"drive root", lowerDrive.substr(0, 3), names::UpperChars(lowerDrive.substr(0, 3))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(core::LongPathGet(c.path), c.result);
  }
}

TEST(Win32NamesOnDisk, SfnNameGetGivesAValidShortNameOfTheSameFile) {
  TempFolder folder;
  folder.Write(u"Long File Name.text", "long content");
  folder.Write(u"readme.txt", "short content");
  const struct {
    const char* label;
    std::u16string name;
    std::string content;
  } cases[] = {
      {"long name", u"Long File Name.text", "long content"},
      {"already 8.3 in lower case", u"readme.txt", "short content"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::u16string sfn = core::SfnNameGet(folder.TextOf(c.name));
    ASSERT_FALSE(sfn.empty());
    // The folder keeps the given spelling; the name is upper case and valid 8.3, and it opens the same file.
    EXPECT_EQ(sfn.substr(0, folder.Text().size() + 1), folder.Text() + u"\\");
    EXPECT_EQ(LastComponent(sfn), names::UpperChars(LastComponent(sfn)));
    EXPECT_TRUE(names::Is83Name(sfn));
    // README.TXT is not the stored spelling of readme.txt, yet it opens the file, as Windows looks
    // names up without regard to letter case.
    EXPECT_EQ(ReadRaw(sfn), c.content);
  }
  EXPECT_EQ(core::SfnNameGet(folder.TextOf(u"readme.txt")), folder.TextOf(u"README.TXT"));
  // A missing file gives an empty string, although a name could be made up from the text: the
  // answer comes from the disk.
  EXPECT_EQ(core::SfnNameGet(folder.TextOf(u"missing file.txt")), u"");
}

class Win32RenameStep : public ::testing::Test {
protected:
  core::RunLog m_log;
  core::RenamedList m_renamed;
  core::Options m_options = core::DefaultOptions();
  // Declared last because members are initialised in the order of declaration and this one is
  // built from the other three. It refers to them and holds no copies: m_renamed shows the rename
  // that was made through the context.
  core::RenameContext m_context{m_log, m_renamed, m_options};
};

TEST_F(Win32RenameStep, SfnModeRenamesTheFileToItsShortName) {
  TempFolder folder;
  folder.Write(u"Long File Name.text", "long content");
  folder.Write(u"other.txt", "other");
  // The set leaves the names out, so it can be compared across a rename and shows that no content
  // was lost or changed.
  const auto before = testsupport::ContentSet(folder.Contents());
  // Asked before the rename, since afterwards the long name is no longer there to look up.
  const std::u16string sfn = core::SfnNameGet(folder.TextOf(u"Long File Name.text"));
  ASSERT_TRUE(names::Is83Name(sfn));

  EXPECT_EQ(core::FileNameChange(m_context, folder.TextOf(u"Long File Name.text"), 3), 0);
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{LastComponent(sfn), u"other.txt"}));
  EXPECT_EQ(ReadRaw(sfn), "long content");
  EXPECT_EQ(testsupport::ContentSet(folder.Contents()), before);
  // The list takes the new full path, once for the file; other.txt was not touched and does not
  // appear.
  ASSERT_EQ(m_renamed.Count(), 1);
  EXPECT_EQ(m_renamed.Entry(0), sfn);
}

// Through the temporary name a case-only rename works on Windows and on Wine alike.
TEST_F(Win32RenameStep, UpperCaseModeChangesOnlyTheLetterCase) {
  TempFolder folder;
  folder.Write(u"readme.txt", "content");
  EXPECT_EQ(core::FileNameChange(m_context, folder.TextOf(u"readme.txt"), 0), 0);
  // The key has to be README.TXT to the letter; merely opening the file would succeed under the
  // old spelling too.
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"README.TXT", "content"}}));
}

TEST(Win32RunLog, LogFileIsWrittenInTheSystemsCodePage) {
  // The expected bytes hold for code page 932 alone, so on other systems the test is skipped and
  // does not fail.
  if (GetACP() != 932) GTEST_SKIP() << "the system's code page is " << GetACP() << ", not 932";
  TempFolder folder;
  core::RunLog log;
  log.ListInAdd(u"変更");
  log.ListInAdd(u"　[ ﾌｧｲﾙ.TXT ]");
  testsupport::RecordingUi ui;
  log.LogWrite(ui, folder.TextOf(u"実行ログ.LOG"));
  EXPECT_TRUE(ui.messages.empty());
  // Each kanji and the full-width blank take two bytes, each half-width kana one, so ﾌｧｲﾙ is four
  // bytes. Every line ends with \r\n, the last one included.
  const std::string expected = "\x95\xCF\x8D\x58\r\n\x81\x40[ \xCC\xA7\xB2\xD9.TXT ]\r\n";
  EXPECT_EQ(ReadRaw(folder.TextOf(u"実行ログ.LOG")), expected);
}

}  // namespace
