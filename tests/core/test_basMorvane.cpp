// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the per-file rename step on real files: every log line, the outcome on disk, and that no file is lost.
#include "core/basMorvane.h"

#include "core/FileNames.h"
#include "core/Options.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/TargetList.h"
#include "names/basAll.h"
#include "platform/Text.h"
#include "tests/core/FaultFs.h"
#include "tests/core/RenameRun.h"
#include "tests/support/CaseBlindFs.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"
#ifndef _WIN32
#include "tests/support/FatMount.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace coretest;
using testsupport::TempFolder;

// Each UTF-16 unit is narrowed to one char, so names beyond ASCII come out garbled. That is enough
// here, as the text is written and compared through this same function and is never read as a
// name.
std::string ContentOf(const std::u16string& name) { return "content of " + std::string(name.begin(), name.end()); }

// Whether two names that differ only in letter case are two files in a temporary folder here.
bool CaseSensitive() {
  // The folder is made where the tests make theirs, so the answer holds for the file system they
  // run on, not for the platform as a whole.
  TempFolder probe;
  probe.Write(u"probe-case", "x");
  std::error_code error;
  // With the error_code overload a lookup that fails yields false instead of throwing.
  return !std::filesystem::exists(probe.Path() / "PROBE-CASE", error);
}

// Takes a copy, so a case can list its names in any order. The order is by UTF-16 unit, which puts
// README.TXT before readme.txt.
std::vector<std::u16string> Sorted(std::vector<std::u16string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// One row of the table below: the files and folders to create, the call, and what must be in the
// log, on the disk and in the renamed-files list afterwards. Rows are filled by position, so a row
// that sets one of the last fields has to write out those before it.
struct RenameCase {
  const char* name;
  std::vector<std::u16string> files;
  std::vector<std::u16string> folders;
  std::u16string target;
  // 0 is upper case, 1 upper case except for long names, 2 lower case, 4 an 8+3 name, 5 full-width
  // and 6 half-width letters. Values outside 0 to 6 are refused with a logged reason.
  std::int16_t mode;
  // 0 when the file now has the wanted name, also when it had it from the start; 1 when it was
  // refused, failed or was left out by the mode.
  std::int16_t result;
  Lines lines;  // after the file's own first line
  std::vector<std::u16string> namesAfter;
  // A file that already had the right name is listed too, so the kSame rows give its unchanged
  // name here.
  std::u16string renamedName;  // the name the renamed-files list gains; empty: it gains nothing
  bool caseSensitiveOnly = false;
  // Decides where the extension starts: when true, src.tar.gz keeps .tar.gz and only src is
  // converted; when false, .tar belongs to the name and is converted as well.
  bool dblExp = true;
  // When true, the half-width mode turns hiragana into half-width katakana; when false, such a
  // name comes out unchanged and is logged as already right.
  bool hira = true;
};

// 204 bytes as it stands, which a file system with a limit of 255 bytes takes. In full-width
// letters it needs 600 bytes plus the extension.
const std::u16string kLong200 = std::u16string(200, u'a') + u".txt";

class FileNameChangeCases : public testing::TestWithParam<RenameCase> {};

// Runs one row on real files in a fresh folder. Besides the expected names it compares the
// contents as a set, so a file that was overwritten, emptied or doubled shows up even if the names
// look right.
TEST_P(FileNameChangeCases, LogsRenamesAndLosesNothing) {
  const RenameCase& c = GetParam();
#ifdef _WIN32
  // The limit there counts units, not bytes: 204 units fit, so the rename this row expects to fail
  // would succeed.
  if (std::string(c.name) == "zenkaku_name_too_long") GTEST_SKIP() << "a Windows name holds 255 UTF-16 units";
#endif
  TempFolder folder;
  // Such a row needs two entries that differ only in letter case, which this folder could not hold
  // side by side.
  if (c.caseSensitiveOnly && !CaseSensitive()) GTEST_SKIP() << "the temporary folder ignores letter case";
  for (const auto& name : c.files) folder.Write(name, ContentOf(name));
  for (const auto& name : c.folders) folder.MakeFolder(name);
  // Taken before the call and without names, since the names are what may change.
  const auto before = testsupport::ContentSet(folder.Contents());

  core::Options options = core::DefaultOptions();
  options.DblExp = c.dblExp;
  options.Hira = c.hira;
  const std::u16string path = folder.TextOf(c.target);
  const Outcome outcome = Change(path, c.mode, options);

  EXPECT_EQ(outcome.result, c.result);
  // The first log line holds the path of the temporary folder, which differs from run to run, so
  // it is built here and not kept in the row.
  Lines expected{FirstLine(path)};
  expected.insert(expected.end(), c.lines.begin(), c.lines.end());
  EXPECT_EQ(outcome.lines, expected);
  // The listing includes folders, so the rows whose target is a folder name it among the names
  // expected afterwards.
  EXPECT_EQ(folder.Names(), Sorted(c.namesAfter));
  EXPECT_EQ(testsupport::ContentSet(folder.Contents()), before);
  if (c.renamedName.empty()) {
    EXPECT_TRUE(outcome.renamed.empty());
  } else {
    EXPECT_EQ(outcome.renamed, std::vector<std::u16string>{folder.TextOf(c.renamedName)});
    // The file now under its new name holds what the old one held.
    EXPECT_EQ(folder.Contents()[c.renamedName], ContentOf(c.target));
  }
}

// Each row's name becomes part of a test name, so it must be unique and made of letters, digits
// and underscores. The rows go mode by mode: a plain success first, then a name already right,
// then refusals and taken names. In verylongname.text the 8+3 mode keeps eight letters and three
// of the extension, giving VERYLONG.TEX; a blank or a second dot is refused instead of being cut
// out.
INSTANTIATE_TEST_SUITE_P(
    Rename, FileNameChangeCases,
    testing::Values(
        RenameCase{"upper",
                   {u"readme.txt"},
                   {},
                   u"readme.txt",
                   0,
                   0,
                   RenamedTail(u"README.TXT"),
                   {u"README.TXT"},
                   u"README.TXT"},
        RenameCase{
            "upper_already_upper", {u"README.TXT"}, {}, u"README.TXT", 0, 0, {kSame}, {u"README.TXT"}, u"README.TXT"},
        RenameCase{"upper_unless_lfn_on_83",
                   {u"readme.txt"},
                   {},
                   u"readme.txt",
                   1,
                   0,
                   RenamedTail(u"README.TXT"),
                   {u"README.TXT"},
                   u"README.TXT"},
        RenameCase{"upper_unless_lfn_on_lfn",
                   {u"Long File Name.txt"},
                   {},
                   u"Long File Name.txt",
                   1,
                   1,
                   {kLfn},
                   {u"Long File Name.txt"},
                   u""},
        RenameCase{"lower",
                   {u"README.TXT"},
                   {},
                   u"README.TXT",
                   2,
                   0,
                   RenamedTail(u"readme.txt"),
                   {u"readme.txt"},
                   u"readme.txt"},
        RenameCase{"lower_beside_its_lower_twin",
                   {u"README.TXT", u"readme.txt"},
                   {},
                   u"README.TXT",
                   2,
                   1,
                   {kFailed, kWhyTaken},
                   {u"README.TXT", u"readme.txt"},
                   u"",
                   true},
        RenameCase{"name83_cut",
                   {u"verylongname.text"},
                   {},
                   u"verylongname.text",
                   4,
                   0,
                   RenamedTail(u"VERYLONG.TEX"),
                   {u"VERYLONG.TEX"},
                   u"VERYLONG.TEX"},
        RenameCase{"name83_already", {u"ABC.TXT"}, {}, u"ABC.TXT", 4, 0, {kSame}, {u"ABC.TXT"}, u"ABC.TXT"},
        RenameCase{"name83_refused_blank", {u"my file.txt"}, {}, u"my file.txt", 4, 1, {kNo83}, {u"my file.txt"}, u""},
        RenameCase{"name83_refused_second_dot", {u"a.b.c"}, {}, u"a.b.c", 4, 1, {kNo83}, {u"a.b.c"}, u""},
        RenameCase{"name83_onto_a_file",
                   {u"longname1.txt", u"LONGNAME.TXT"},
                   {},
                   u"longname1.txt",
                   4,
                   1,
                   {kFailed, kWhyTaken},
                   {u"longname1.txt", u"LONGNAME.TXT"},
                   u""},
        RenameCase{"zenkaku",
                   {u"abc123.txt"},
                   {},
                   u"abc123.txt",
                   5,
                   0,
                   RenamedTail(u"ａｂｃ１２３.txt"),
                   {u"ａｂｃ１２３.txt"},
                   u"ａｂｃ１２３.txt"},
        RenameCase{"zenkaku_double_extension_kept",
                   {u"src.tar.gz"},
                   {},
                   u"src.tar.gz",
                   5,
                   0,
                   RenamedTail(u"ｓｒｃ.tar.gz"),
                   {u"ｓｒｃ.tar.gz"},
                   u"ｓｒｃ.tar.gz"},
        RenameCase{"zenkaku_double_extension_off",
                   {u"src.tar.gz"},
                   {},
                   u"src.tar.gz",
                   5,
                   0,
                   RenamedTail(u"ｓｒｃ．ｔａｒ.gz"),
                   {u"ｓｒｃ．ｔａｒ.gz"},
                   u"ｓｒｃ．ｔａｒ.gz",
                   false,
                   false},
        RenameCase{"hankaku",
                   {u"ａｂｃ１２３.txt"},
                   {},
                   u"ａｂｃ１２３.txt",
                   6,
                   0,
                   RenamedTail(u"abc123.txt"),
                   {u"abc123.txt"},
                   u"abc123.txt"},
        RenameCase{"hankaku_hiragana",
                   {u"ひらがな.txt"},
                   {},
                   u"ひらがな.txt",
                   6,
                   0,
                   RenamedTail(u"ﾋﾗｶﾞﾅ.txt"),
                   {u"ﾋﾗｶﾞﾅ.txt"},
                   u"ﾋﾗｶﾞﾅ.txt"},
        RenameCase{"hankaku_hiragana_off",
                   {u"ひらがな.txt"},
                   {},
                   u"ひらがな.txt",
                   6,
                   0,
                   {kSame},
                   {u"ひらがな.txt"},
                   u"ひらがな.txt",
                   false,
                   true,
                   false},
        RenameCase{
            "mode_beyond_six", {u"readme.txt"}, {}, u"readme.txt", 9, 1, {kFailed, kWhyInvalid}, {u"readme.txt"}, u""},
        RenameCase{
            "mode_negative", {u"readme.txt"}, {}, u"readme.txt", -1, 1, {kFailed, kWhyInvalid}, {u"readme.txt"}, u""},
        // Where case is told apart no temporary name is needed, so one that is taken is no obstacle.
        RenameCase{"temporary_name_taken_and_not_needed",
                   {u"readme.txt", u"readme.txt" + kTemp},
                   {},
                   u"readme.txt",
                   0,
                   0,
                   RenamedTail(u"README.TXT"),
                   {u"README.TXT", u"readme.txt" + kTemp},
                   u"README.TXT",
                   true},
        RenameCase{"target_is_a_folder",
                   {u"readme.txt"},
                   {u"README.TXT"},
                   u"readme.txt",
                   0,
                   1,
                   {kFailed, kWhyTaken},
                   {u"readme.txt", u"README.TXT"},
                   u"",
                   true},
        RenameCase{"name83_target_is_a_folder",
                   {u"readme.txt"},
                   {u"README.TXT"},
                   u"readme.txt",
                   4,
                   1,
                   {kFailed, kWhyTaken},
                   {u"readme.txt", u"README.TXT"},
                   u"",
                   true},
        // 200 ASCII letters become 600 bytes of UTF-8, beyond what a name may hold: moved back.
        RenameCase{"zenkaku_name_too_long", {kLong200}, {}, kLong200, 5, 1, {kFailed, kWhyTooLong}, {kLong200}, u""}),
    [](const testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.name); });

TEST(FileNameChange, TwoLongNamesThatCutToOne83NameMeet) {
  TempFolder folder;
  folder.Write(u"verylongname1.txt", "first");
  folder.Write(u"verylongname2.txt", "second");
  // Both names cut to VERYLONG.TXT. The first call gets it, so the second finds it taken; the
  // order of the two calls decides which file keeps its long name.
  const Outcome first = Change(folder.TextOf(u"verylongname1.txt"), 4);
  const Outcome second = Change(folder.TextOf(u"verylongname2.txt"), 4);
  EXPECT_EQ(first.result, 0);
  EXPECT_EQ(second.result, 1);
  EXPECT_EQ(second.lines, (Lines{FirstLine(folder.TextOf(u"verylongname2.txt")), kFailed, kWhyTaken}));
  const auto contents = folder.Contents();
  // Two files must remain: had the second rename replaced the first file, there would be one.
  EXPECT_EQ(contents.size(), 2u);
  EXPECT_EQ(contents.at(u"VERYLONG.TXT"), "first");
  EXPECT_EQ(contents.at(u"verylongname2.txt"), "second");
}

TEST(FileNameChange, ALongPathIsShownShortenedInTheFirstLine) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "a" / "b" / "c");
  const std::u16string sep(1, names::Separator(names::NativeStyle));
  // The nested folders make the path long enough for the display to leave a part out.
  const std::u16string path = folder.Text() + sep + u"a" + sep + u"b" + sep + u"c" + sep + u"readme.txt";
  folder.Write(u"a" + sep + u"b" + sep + u"c" + sep + u"readme.txt", "deep");
  const Outcome outcome = Change(path, 0);
  // Stops here if nothing was logged, as the first line is read below.
  ASSERT_FALSE(outcome.lines.empty());
  const std::u16string shown = names::ShortDispPath(path, names::NativeStyle);
  // These two checks make sure that the path really was shortened; with a short path, the
  // comparison of the log line would hold even if no shortening took place.
  EXPECT_NE(shown, path);
  EXPECT_NE(shown.find(u"..."), std::u16string::npos);
  EXPECT_EQ(outcome.lines[0], u"[ " + shown + u" ]");
  // The shortening is for display alone: the rename works on the full path and succeeds.
  EXPECT_EQ(outcome.result, 0);
}

// One failure pattern: which renames break, the single name the file must have at the end, and the
// log lines after the first one.
struct FaultCase {
  const char* name;
  std::vector<int> failing;  // which renames (counted from 1) fail
  std::u16string nameAfter;
  Lines lines;
};

// Where case is not told apart (every folder made so), a case-only change goes through the temporary name:
// renames counted from 1 are the direct one (refused: the name is the file's own), to the temporary name, to the
// new name, and back. The file is back under its old name before the failure line is written.
TEST(FileNameChange, FailuresOnTheWayBackLogOneLineAndKeepTheFile) {
  // Rename 1 is listed in no row, because it is refused by itself when the new name meets the
  // file's own entry. With 3 and 4 failing, the file reaches its temporary name, cannot go on and
  // cannot return, so the reason line also tells under which name it is left. With 2 failing it
  // has not moved at all, and no way back is needed.
  const FaultCase cases[] = {
      {"second step fails: moved back", {3}, u"readme.txt", {kFailed, kWhyIo}},
      {"second step and the rename back fail: the temporary name stays",
       {3, 4},
       u"readme.txt" + kTemp,
       {kFailed, kWhyIo + u"　一時ファイル名のまま残っています：readme.txt" + kTemp}},
      {"first step fails: untouched", {2}, u"readme.txt", {kFailed, kWhyIo}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write(u"readme.txt", "precious");
    core::RunLog log;
    core::RenamedList renamed;
    const core::Options options = core::DefaultOptions();
    core::RenameContext context{log, renamed, options};
    std::vector<std::u16string> namesAtFailureLine;
    // Takes the folder's names at the very moment the failure line arrives. Looking after the call
    // could not tell whether the file was moved back before the line was written or after it.
    log.Subscribe([&](const core::ListChange& change) {
      if (change.kind == core::ListChange::Kind::Inserted && log.Line(change.index) == kFailed) {
        namesAtFailureLine = folder.Names();
      }
    });
    // Neither of the two real results, so a call that sets nothing cannot pass for one.
    std::int16_t result = -1;
    {
      // The two file system doubles are made inside a block of their own, so both are gone, the
      // later one first, before the folder is read back below.
      testsupport::CaseBlindFs caseBlind;
      coretest::FaultFs fs;
      fs.failRename = [&](int count, const std::u16string&, const std::u16string&) {
        // The count is that of the rename calls so far, starting from 1, which is how the rows
        // number them.
        return std::find(c.failing.begin(), c.failing.end(), count) != c.failing.end();
      };
      result = core::FileNameChange(context, folder.TextOf(u"readme.txt"), 0);
    }
    EXPECT_EQ(result, 1);
    Lines expected{FirstLine(folder.TextOf(u"readme.txt"))};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    Lines lines;
    for (int i = 0; i < log.Count(); ++i) lines.push_back(log.Line(i));
    EXPECT_EQ(lines, expected);
    // A single name is expected: the old one where the way back worked, the temporary one where it
    // did not.
    EXPECT_EQ(namesAtFailureLine, Lines{c.nameAfter});
    EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{c.nameAfter, "precious"}}));
    // A failed file is not listed as renamed, even when it is left under its temporary name.
    EXPECT_EQ(renamed.Count(), 0);
  }
}

// A case-only change is one rename where case is told apart (ext4), also beside another file of the new name,
// which it then leaves alone; the temporary name is taken only where the direct rename meets the file's own
// entry, for 8+3 too.
TEST(FileNameChange, TheTemporaryNameOnlyWhereTheNewNameIsTheFilesOwnEntry) {
  // The first half needs other.txt and OTHER.TXT as two separate files.
  if (!CaseSensitive()) GTEST_SKIP() << "the temporary folder ignores letter case";
  TempFolder folder;
  folder.Write(u"readme.txt", "r");
  folder.Write(u"other.txt", "o");
  folder.Write(u"OTHER.TXT", "O");
  folder.Write(u"short.txt", "s");
  const std::u16string readme = folder.TextOf(u"readme.txt");
  {
    // Without a failure rule it serves as a recorder: each rename asked for is kept as "from ->
    // to".
    coretest::FaultFs fs;
    EXPECT_EQ(Change(readme, 0).result, 0);
    EXPECT_EQ(fs.renames, Lines{readme + u" -> " + folder.TextOf(u"README.TXT")});
    // Emptied before each call, so that the following comparison covers that call alone.
    fs.renames.clear();
    const Outcome taken = Change(folder.TextOf(u"other.txt"), 0);
    EXPECT_EQ(taken.result, 1);
    EXPECT_EQ(taken.lines, (Lines{FirstLine(folder.TextOf(u"other.txt")), kFailed, kWhyTaken}));
    // One attempt and no second one: the taken name belongs to another file, so a hop through the
    // temporary name would not help, and it is not tried.
    EXPECT_EQ(fs.renames, Lines{folder.TextOf(u"other.txt") + u" -> " + folder.TextOf(u"OTHER.TXT")});
    fs.renames.clear();
    // No new name, nothing to move.
    Change(folder.TextOf(u"README.TXT"), 9);
    // Mode 9 yields no new path, so the step ends before it asks the file system for a rename.
    EXPECT_TRUE(fs.renames.empty());
  }
  // The refused rename changed neither of the two files that share their letters, and short.txt
  // has not been used so far.
  EXPECT_EQ(folder.Contents(),
            (std::map<std::u16string, std::string>{
                {u"README.TXT", "r"}, {u"other.txt", "o"}, {u"OTHER.TXT", "O"}, {u"short.txt", "s"}}));

  // From here to the end of the test, names that differ only in letter case count as one entry,
  // which makes the same kind of change need the temporary name.
  testsupport::CaseBlindFs caseBlind;
  // Where the hop is needed, a taken temporary name stops it before anything moves.
  folder.Write(u"Mixed.txt", "m");
  // This file occupies the very name that the hop for Mixed.txt would use.
  folder.Write(u"Mixed.txt" + kTemp, "t");
  const Outcome tempTaken = Change(folder.TextOf(u"Mixed.txt"), 2);
  EXPECT_EQ(tempTaken.lines, (Lines{FirstLine(folder.TextOf(u"Mixed.txt")), kFailed, kWhyTaken}));
  // Both files keep their own content: the occupied temporary name is neither overwritten nor
  // cleared away.
  EXPECT_EQ(folder.Contents()[u"Mixed.txt"], "m");
  EXPECT_EQ(folder.Contents()[u"Mixed.txt" + kTemp], "t");
  // Made after the case-blind double, and its record also shows the direct attempt that is
  // refused.
  coretest::FaultFs fs;
  const std::u16string shortName = folder.TextOf(u"short.txt");
  // The 8+3 form of short.txt is SHORT.TXT, the same name in other letters, so this mode needs the
  // hop just as the upper-case mode does.
  const Outcome hop = Change(shortName, 4);
  EXPECT_EQ(hop.result, 0);
  // The log shows one ordinary rename; the temporary name does not appear in it.
  EXPECT_EQ(hop.lines, (Lines{FirstLine(shortName), kRenamedTo, u"　[ SHORT.TXT ]", kRenamedDone}));
  // First the direct attempt, which meets the file's own entry, then the step to the temporary
  // name, then the step from there to the new name.
  EXPECT_EQ(fs.renames,
            (Lines{shortName + u" -> " + folder.TextOf(u"SHORT.TXT"), shortName + u" -> " + shortName + kTemp,
                   shortName + kTemp + u" -> " + folder.TextOf(u"SHORT.TXT")}));
  EXPECT_EQ(folder.Contents()[u"SHORT.TXT"], "s");
}

TEST(FileNameChange, ShortNameModeFollowsWhatTheFileSystemKeeps) {
  TempFolder folder;
  folder.Write(u"Long File Name.txt", "long");
  const std::u16string path = folder.TextOf(u"Long File Name.txt");
  // Asking for the new path first tells which outcome to expect, since whether a short name exists
  // depends on the file system and its settings.
  const std::u16string shortPath = core::NewPathGet(path, 3, core::DefaultOptions());
  const Outcome outcome = Change(path, 3);
  if (shortPath.empty()) {
    EXPECT_EQ(outcome.lines, (Lines{FirstLine(path), kFailed, kWhyNoShortName}));
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(folder.Names(), Lines{u"Long File Name.txt"});
  } else {
    // The short name is chosen by the file system, so the test checks the result and leaves the
    // name itself open.
    EXPECT_EQ(outcome.result, 0);
  }
  // Holds for both branches: one file with its content, whatever it is called now.
  EXPECT_EQ(testsupport::ContentSet(folder.Contents()), std::multiset<std::string>{"long"});
}

// Mode by mode, the path that would be used, or an empty text when there is none. The mode is
// checked here as well, so a caller can tell a refusal from the empty result alone.
TEST(NewPathGet, ComputesWithoutTouchingTheDisk) {
  const std::u16string sep(1, names::Separator(names::NativeStyle));
  TempFolder folder;
  folder.Write(u"Long File Name.txt", "x");
  const std::u16string path = folder.TextOf(u"Long File Name.txt");
  core::Options options = core::DefaultOptions();
  EXPECT_EQ(core::NewPathGet(path, 0, options), folder.TextOf(u"LONG FILE NAME.TXT"));
  // Mode 1 gives the upper-case path even for a long name. Leaving long names alone is decided in
  // FileNameChange, so a caller that uses this path directly does not get that exception.
  EXPECT_EQ(core::NewPathGet(path, 1, options), folder.TextOf(u"LONG FILE NAME.TXT"));
  EXPECT_EQ(core::NewPathGet(path, 2, options), folder.TextOf(u"long file name.txt"));
  // Empty because of the blanks, which the 8+3 form refuses.
  EXPECT_EQ(core::NewPathGet(path, 4, options), u"");
  // The blanks become full-width along with the letters, while the extension stays as it is.
  EXPECT_EQ(core::NewPathGet(path, 5, options), folder.TextOf(u"Ｌｏｎｇ　Ｆｉｌｅ　Ｎａｍｅ.txt"));
  EXPECT_EQ(core::NewPathGet(path, 7, options), u"");
  // The lowest 16-bit value, far outside the table of modes, is refused like any other.
  EXPECT_EQ(core::NewPathGet(path, -32768, options), u"");
  EXPECT_EQ(folder.Names(), Lines{u"Long File Name.txt"});
}

#ifndef _WIN32
// A file that cannot be opened gives an empty text, so a missing file shows up as wrong content in
// the check that follows. Binary mode keeps the bytes as they are.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts names or log lines into a failure message, each in brackets so that blanks at the ends can
// be seen.
std::string Joined(const std::vector<std::u16string>& names) {
  std::string text;
  for (const auto& name : names) text += " [" + platform::Utf8FromText(name) + "]";
  return text;
}

// The names in the mount's root, without the volume label that fusefat lists as an entry.
std::vector<std::u16string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::u16string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The entry comes in the platform's own encoding and is converted, so that it can be compared
    // with the UTF-16 names in the tests.
    const std::u16string name = platform::TextFromNative(entry.path().filename().string());
    if (name != u"MORVANE2") names.push_back(name);
  }
  // A directory iterator promises no order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

// Where letter case is not told apart, a case-only change needs the temporary name. fusefat takes no name beyond
// ASCII, the temporary name among them: there the step must end in 20002 with the file untouched, never lose it.
TEST(FileNameChangeOnFat, UpperCasingThroughTheTemporaryNameLosesNothing) {
  MORVANE2_FAT_MOUNT_OR_SKIP(fat);
  // Inside the body, results go to the check object rather than to the test macros. The single
  // expectation after the run turns them into a pass or a failure and prints the collected report.
  const testsupport::FuseOutcome outcome = fat.Run([&](testsupport::FuseChecks& check) {
    // The stream is a temporary that is closed at the end of this statement, so the content is
    // written out and no handle is open when the rename starts.
    std::ofstream(fat.Path() / "readme.txt", std::ios::binary) << "readme";
    const Outcome result = Change(fat.TextOf(u"readme.txt"), 0);
    const auto names = NamesIn(fat.Path());
    // Both outcomes are accepted, as it depends on the driver whether the temporary name can be
    // created. Each has its own demands on log, names and content, and in both the file must still
    // be there.
    if (result.result == 0) {
      check.Expect(
          result.lines == (Lines{FirstLine(fat.TextOf(u"readme.txt")), kRenamedTo, u"　[ README.TXT ]", kRenamedDone}),
          "log lines:" + Joined(result.lines));
      check.Expect(names == std::vector<std::u16string>{u"README.TXT"}, "names on the disk:" + Joined(names));
      check.ExpectEq(platform::TextFromUtf8(FileText(fat.Path() / "README.TXT")), u"readme", "content");
    } else {
      // The exact reason is left open here; what counts is that the log gives one after the file's
      // first line.
      check.Expect(FailedWithAReason(result.lines, fat.TextOf(u"readme.txt")), "log lines:" + Joined(result.lines));
      check.Expect(names == std::vector<std::u16string>{u"readme.txt"},
                   "the file must still be there after a failed rename; names on the disk:" + Joined(names));
      check.ExpectEq(platform::TextFromUtf8(FileText(fat.Path() / "readme.txt")), u"readme", "content");
    }
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

// On FAT a case-only change meets the file's own entry: the step takes the temporary name (which fusefat refuses,
// so the file stays as it was), while a change to another name is one direct rename.
TEST(FileNameChangeOnFat, TheTemporaryNameOnlyForTheFilesOwnEntry) {
  MORVANE2_FAT_MOUNT_OR_SKIP(fat);
  const testsupport::FuseOutcome outcome = fat.Run([&](testsupport::FuseChecks& check) {
    std::ofstream(fat.Path() / "readme.txt", std::ios::binary) << "readme";
    std::ofstream(fat.Path() / "verylongname.text", std::ios::binary) << "long";
    // Records the renames, as nothing is set to fail; refusals come from the mounted file system
    // itself.
    coretest::FaultFs fs;
    const Outcome caseOnly = Change(fat.TextOf(u"readme.txt"), 4);
    // The number of entries is checked first, so that the second one is not read from a shorter
    // list. That second entry must be the step to the temporary name.
    check.Expect(fs.renames.size() >= 2 &&
                     fs.renames[1] == fat.TextOf(u"readme.txt") + u" -> " + fat.TextOf(u"readme.txt") + kTemp,
                 "the temporary name is tried after the direct rename:" + Joined(fs.renames));
    // A success is fine too, so the log is checked for a reason just when the step failed.
    if (caseOnly.result != 0) {
      check.Expect(FailedWithAReason(caseOnly.lines, fat.TextOf(u"readme.txt")), "log lines:" + Joined(caseOnly.lines));
    }
    fs.renames.clear();
    // verylongname.text becomes VERYLONG.TEX, a different name and not just other letters, so the
    // direct rename meets no entry.
    const Outcome direct = Change(fat.TextOf(u"verylongname.text"), 4);
    check.ExpectEq(direct.result, 0, "8+3 to another name, log:" + Joined(direct.lines));
    check.Expect(fs.renames == Lines{fat.TextOf(u"verylongname.text") + u" -> " + fat.TextOf(u"VERYLONG.TEX")},
                 "one rename:" + Joined(fs.renames));
    const auto names = NamesIn(fat.Path());
    // The name left on the disk depends on whether the driver took the temporary name above.
    const std::u16string readmeName = caseOnly.result == 0 ? u"README.TXT" : u"readme.txt";
    // Both orders are allowed because the sorting is by character code: README.TXT comes before
    // VERYLONG.TEX, but readme.txt comes after it, as small letters follow capitals.
    check.Expect(names == (std::vector<std::u16string>{u"VERYLONG.TEX", readmeName}) ||
                     names == (std::vector<std::u16string>{readmeName, u"VERYLONG.TEX"}),
                 "names on the disk:" + Joined(names));
    check.ExpectEq(platform::TextFromUtf8(FileText(fat.Path() / "VERYLONG.TEX")), u"long", "content");
    check.ExpectEq(platform::TextFromUtf8(FileText(fat.Path() / platform::NativeFromText(readmeName))), u"readme",
                   "the case-only file");
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

TEST(FileNameChangeOnFat, PathsInAnyLetterCaseBecomeTheStoredSpelling) {
  MORVANE2_FAT_MOUNT_OR_SKIP(fat);
  const testsupport::FuseOutcome outcome = fat.Run([&](testsupport::FuseChecks& check) {
    std::ofstream(fat.Path() / "Mixed.txt", std::ios::binary) << "mixed";
    // The folder part is asked for as it is; just the file name differs in case from the stored
    // one, and the stored spelling must come back.
    check.ExpectEq(core::LongPathGet(fat.TextOf(u"MIXED.TXT")), fat.TextOf(u"Mixed.txt"), "long path");
    testsupport::RecordingUi ui;
    core::TargetList targets(ui);
    // Two spellings of one file. Plain ListInAdd keeps letter case apart, so they end in one entry
    // because this way in turns each into the stored spelling before it looks for duplicates.
    targets.Gaibu_ListInAdd(fat.TextOf(u"mixed.TXT"));
    targets.Gaibu_ListInAdd(fat.TextOf(u"MIXED.txt"));
    check.ExpectEq(targets.Count(), 1, "one entry for the file");
    // The entry is read just when there is exactly one, so a wrong count is reported without
    // reading past the list.
    if (targets.Count() == 1) check.ExpectEq(targets.Entry(0), fat.TextOf(u"Mixed.txt"), "entry");
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}
#endif

}  // namespace
