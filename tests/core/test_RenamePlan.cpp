// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of a run on real files: every outcome, a real run that agrees with the preview entry for entry, the
// observer of the renames on disk, and one spelling per file in the target list.
#include "core/RenamePlan.h"

#include "core/Options.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/TargetList.h"
#include "core/basMorvane.h"
#include "core/journal/MoveRecorder.h"
#include "names/PathStyle.h"
#include "platform/FileSystem.h"
#include "platform/SysError.h"
#include "platform/Text.h"
#include "tests/core/FaultFs.h"
#include "tests/core/RenameRun.h"
#ifndef _WIN32
#include "tests/platform/ReadOnlyFolder.h"
#endif
#include "tests/support/CaseBlindFs.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using core::PlanOutcome;
using testsupport::TempFolder;

using coretest::kFailed;
using coretest::kTemp;

// Spells an outcome out so that a failed EXPECT_STREQ prints "TakenInRun" and not a bare number.
// The switch has no default label on purpose of use: a compiler that warns about unhandled
// enumerators can then point at a new PlanOutcome that has no case here.
const char* Name(PlanOutcome outcome) {
  switch (outcome) {
    case PlanOutcome::Rename: return "Rename";
    case PlanOutcome::Unchanged: return "Unchanged";
    case PlanOutcome::NoName: return "NoName";
    case PlanOutcome::TakenByOther: return "TakenByOther";
    case PlanOutcome::TakenInRun: return "TakenInRun";
    case PlanOutcome::TooLong: return "TooLong";
    case PlanOutcome::InvalidName: return "InvalidName";
    case PlanOutcome::TemporaryName: return "TemporaryName";
    case PlanOutcome::NotAFile: return "NotAFile";
    case PlanOutcome::FolderReadOnly: return "FolderReadOnly";
    case PlanOutcome::OtherUsersFile: return "OtherUsersFile";
    case PlanOutcome::Ambiguous: return "Ambiguous";
  }
  // Reached only by a value that matches no case above; the "?" then fails the comparison instead
  // of leaving the function without a result.
  return "?";
}

// Finds out by trial: writes a.txt into a fresh temporary folder and looks it up as A.TXT. The
// answer holds for the place where TempFolder makes its folders, which is where the tests work
// too. It has to be asked while the real file system answers, before a CaseBlindFs is set up.
bool CaseSensitive() {
  TempFolder probe;
  probe.Write(u"a.txt", "a");
  return !platform::Fs().Lookup(probe.TextOf(u"A.TXT"));
}

// One row of the table: what lies in the folder, which files are planned, and what must come out.
// The preview and the real run each get their own copy built from the same row.
struct PlanCase {
  const char* name;
  std::vector<std::u16string> files;  // created with their own name as content
  std::vector<std::u16string> folders;
  std::vector<std::u16string> targets;  // planned in this order, one run
  // Handed to the planner as a plain number, so that a row can also hold one that is no known
  // mode, such as the 9 of "unknown_mode".
  std::int16_t mode;
  // One outcome per target, in the order of `targets`. The test asserts the index before it reads,
  // so a row with too few outcomes fails rather than reading past the end.
  std::vector<PlanOutcome> outcomes;
  // For rows with two entries that differ in letter case alone. Elsewhere the second would land on
  // the first, and the expected clash could not arise.
  bool caseSensitiveOnly = false;
  bool caseBlind = false;  // every folder taken as case-insensitive
  bool posixOnly = false;
};

// Found by googletest through argument-dependent lookup; a failing case is then printed by its
// name and not as a dump of its bytes.
void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

// The rows are brace-filled by position, so a new field belongs at the end of PlanCase, with a
// default. Mode 4 shows how two different names can meet: longname1.txt and longname2.txt share
// their first eight letters, so the first target is given the 8.3 name and the second finds it
// taken in the run.
std::vector<PlanCase> Cases() {
  using O = PlanOutcome;
  // The lengths are chosen around the limit of 255 bytes. In "too_long" the 88 characters still
  // fit when the file is created, so only the converted name can be over the limit. In
  // "temporary_name_too_long_where_needed" 246 letters and ".txt" make 250 bytes: the new name
  // fits, but a suffix of six bytes or more does not.
  return {
      {"rename", {u"readme.txt"}, {}, {u"readme.txt"}, 0, {O::Rename}},
      {"unchanged", {u"README.TXT"}, {}, {u"README.TXT"}, 0, {O::Unchanged}},
      {"lfn_rule", {u"Long File Name.txt"}, {}, {u"Long File Name.txt"}, 1, {O::NoName}},
      {"no_83_form", {u"a b.txt"}, {}, {u"a b.txt"}, 4, {O::NoName}},
      {"no_short_name", {u"Long File Name.txt"}, {}, {u"Long File Name.txt"}, 3, {O::NoName}, false, false, true},
      {"taken_by_other", {u"readme.txt", u"README.TXT"}, {}, {u"readme.txt"}, 0, {O::TakenByOther}, true},
      {"taken_by_folder", {u"readme.txt"}, {u"README.TXT"}, {u"readme.txt"}, 0, {O::TakenByOther}, true},
      {"taken_by_other_83", {u"verylongname.text", u"VERYLONG.TEX"}, {}, {u"verylongname.text"}, 4, {O::TakenByOther}},
      {"taken_in_run", {u"a.txt", u"A.txt"}, {}, {u"a.txt", u"A.txt"}, 0, {O::Rename, O::TakenInRun}, true},
      {"two_long_names_one_83_name",
       {u"longname1.txt", u"longname2.txt"},
       {},
       {u"longname1.txt", u"longname2.txt"},
       4,
       {O::Rename, O::TakenInRun}},
      {"too_long",
       {std::u16string(84, u'a') + u".txt"},
       {},
       {std::u16string(84, u'a') + u".txt"},
       5,
       {O::TooLong},
       false,
       false,
       true},
      {"two_dots", {u"．．"}, {}, {u"．．"}, 6, {O::InvalidName}},
      {"unknown_mode", {u"readme.txt"}, {}, {u"readme.txt"}, 9, {O::InvalidName}},
      {"temporary_name", {u"File_02845.Txt" + kTemp}, {}, {u"File_02845.Txt" + kTemp}, 0, {O::TemporaryName}},
      {"temporary_name_upper_cased",
       {u"FILE_02845.TXT.TMPらりぃ"},
       {},
       {u"FILE_02845.TXT.TMPらりぃ"},
       2,
       {O::TemporaryName}},
      {"folder", {}, {u"sub"}, {u"sub"}, 0, {O::NotAFile}},
      {"gone", {}, {}, {u"gone.txt"}, 0, {O::NotAFile}},
      // Where case is not told apart the new name answers for the file's own entry: not taken.
      {"case_only_own_entry", {u"readme.txt"}, {}, {u"readme.txt"}, 0, {O::Rename}, false, true},
      {"case_only_own_entry_83", {u"readme.txt"}, {}, {u"readme.txt"}, 4, {O::Rename}, false, true},
      // The file's own entry needs the temporary name, which would pass 255 bytes.
      {"temporary_name_too_long_where_needed",
       {std::u16string(246, u'a') + u".txt"},
       {},
       {std::u16string(246, u'a') + u".txt"},
       0,
       {O::TooLong},
       false,
       true,
       true},
      // The hop's temporary name is held by a file an interrupted run left.
      {"temporary_name_taken_where_needed",
       {u"readme.txt", u"readme.txt" + kTemp},
       {},
       {u"readme.txt"},
       0,
       {O::TakenByOther},
       false,
       true},
      {"case_blind_taken_by_other",
       {u"longname1.txt", u"longname.txt"},
       {},
       {u"longname1.txt"},
       4,
       {O::TakenByOther},
       false,
       true},
  };
}

// A file's content is its first name in UTF-8. After a rename the content still tells which file
// it was, so a swapped, overwritten or lost file shows up.
std::string ContentOf(const std::u16string& name) { return platform::Utf8FromText(name); }

// Called once for each of the two copies, so both start alike. Names that differ only in case need
// a case-sensitive disk here, which is why such rows are skipped before this is reached.
void Build(TempFolder& folder, const PlanCase& c) {
  for (const auto& name : c.files) folder.Write(name, ContentOf(name));
  for (const auto& name : c.folders) folder.MakeFolder(name);
}

// Carries nothing but the parameter. Its tests are registered under the prefix given at the
// instantiation, as Outcomes/RunPlan, so the plain TEST(RunPlan, ...) cases below are a separate
// suite and do not use this class.
class RunPlan : public testing::TestWithParam<PlanCase> {};

// The preview and the real run on two copies of one folder: the same outcome for every entry, each file renamed
// exactly where the plan said so, and every content still there.
TEST_P(RunPlan, ThePreviewAndTheRealRunAgreeEntryForEntry) {
  const PlanCase& c = GetParam();
#ifdef _WIN32
  if (c.posixOnly) GTEST_SKIP() << "names and short names differ on Windows";
#endif
  // Must come before Build: on such a disk the second file would be written over the first, and
  // the row would test something else.
  if (c.caseSensitiveOnly && !CaseSensitive()) GTEST_SKIP() << "the temporary folder ignores letter case";
  const core::Options options = core::DefaultOptions();

  TempFolder previewFolder;
  Build(previewFolder, c);
  std::vector<core::PlanEntry> preview;
  {
    // The optional is filled only for the rows that ask for it. The block ends its life before the
    // second folder is built, so the preview's view of the disk does not reach into the setup of
    // the run.
    std::optional<testsupport::CaseBlindFs> caseBlind;
    if (c.caseBlind) caseBlind.emplace();
    // One planner serves all targets of the row, because TakenInRun rests on the names it has
    // given out earlier.
    core::RunPlanner planner(c.mode, options, core::PlanDepth::Preview);
    for (const auto& target : c.targets) preview.push_back(planner.Plan(previewFolder.TextOf(target)));
  }
  // Contents covers files and not folders: the row "folder" makes one folder and no file, and
  // expects 0 here.
  EXPECT_EQ(previewFolder.Contents().size(), c.files.size()) << "the preview touched the disk";

  TempFolder runFolder;
  Build(runFolder, c);
  // Taken before the first rename. The set is compared without regard to names, since it must
  // still be equal after files have been renamed.
  const auto before = testsupport::ContentSet(runFolder.Contents());
  core::RunLog log;
  core::RenamedList renamed;
  core::RenameContext context{log, renamed, options};
  std::optional<testsupport::CaseBlindFs> caseBlind;
  if (c.caseBlind) caseBlind.emplace();
  // A new planner, because the preview's has already given out its names. Reused, it would answer
  // for them as taken.
  core::RunPlanner planner(c.mode, options, core::PlanDepth::Run);
  // Each entry is carried out before the next is planned, unlike in the preview, where nothing
  // moves. In "taken_in_run" a.txt is already A.TXT on disk when A.txt is planned, yet the answer
  // must be TakenInRun and not TakenByOther, or the two passes would disagree. The names given in
  // the run therefore count ahead of what the disk holds.
  for (std::size_t i = 0; i < c.targets.size(); ++i) {
    SCOPED_TRACE(platform::Utf8FromText(c.targets[i]));
    ASSERT_LT(i, c.outcomes.size());
    EXPECT_STREQ(Name(preview[i].outcome), Name(c.outcomes[i])) << "preview";
    // The reason is empty exactly for the two outcomes that are no failure, so a caller can take
    // an empty text as success.
    EXPECT_EQ(preview[i].outcome == PlanOutcome::Rename || preview[i].outcome == PlanOutcome::Unchanged,
              core::PlanReason(preview[i]).empty());
    const core::PlanEntry entry = planner.Plan(runFolder.TextOf(c.targets[i]));
    core::StepReport report;
    const std::int16_t result = core::ExecutePlanEntry(context, entry, &report);
    EXPECT_STREQ(Name(report.outcome), Name(c.outcomes[i])) << "real run";
    // A file that already has its new name counts as done: result 0 and no reason, just as after a
    // rename.
    const bool done = c.outcomes[i] == PlanOutcome::Rename || c.outcomes[i] == PlanOutcome::Unchanged;
    EXPECT_EQ(result, done ? 0 : 1);
    EXPECT_EQ(core::StepReason(report).empty(), done);
    if (c.outcomes[i] == PlanOutcome::Rename) {
      // The two folders have different paths, so the preview's folder is cut off and the run's put
      // in front: /p/README.TXT becomes /README.TXT and then /r/README.TXT. Text() has no
      // separator at its end, so the separator stays with the name.
      EXPECT_EQ(entry.newPath, preview[i].newPath.substr(previewFolder.Text().size()).insert(0, runFolder.Text()));
      EXPECT_TRUE(platform::Fs().Lookup(entry.newPath).has_value());
      // The + 1 skips the separator after the folder. Reading by the exact new name is stricter
      // than the lookup above, which under CaseBlindFs would also answer for the old spelling. A
      // missing name gives an empty string, which differs from the expected content.
      EXPECT_EQ(runFolder.Contents()[entry.newPath.substr(runFolder.Text().size() + 1)], ContentOf(c.targets[i]));
    }
  }
  EXPECT_EQ(testsupport::ContentSet(runFolder.Contents()), before);
}

// googletest needs names that are unique and made of letters, digits and underscores; the row
// names follow that rule so that they can be used as they are.
INSTANTIATE_TEST_SUITE_P(Outcomes, RunPlan, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// A lookup the caller has just made serves the plan: the plan makes none of its own, and still sees a folder.
TEST(RunPlan, ALookupJustMadeServesThePlan) {
  TempFolder folder;
  folder.Write(u"readme.txt", "r");
  folder.MakeFolder(u"sub");
  const core::Options options = core::DefaultOptions();
  core::RunPlanner planner(core::ConvMode::Upper, options, core::PlanDepth::Run);
  // Both lookups have to be made before FaultFs exists, since from then on every lookup fails.
  const auto file = platform::Fs().Lookup(folder.TextOf(u"readme.txt"));
  const auto sub = platform::Fs().Lookup(folder.TextOf(u"sub"));
  ASSERT_TRUE(file && sub);
  coretest::FaultFs fs;
  fs.failLookup = [](const std::u16string&) { return true; };
  // The entry handed in is enough for a full answer: Rename for the file here, NotAFile for the
  // folder on the next line.
  EXPECT_STREQ(Name(planner.Plan(folder.TextOf(u"readme.txt"), *file).outcome), "Rename");
  EXPECT_STREQ(Name(planner.Plan(folder.TextOf(u"sub"), *sub).outcome), "NotAFile");
  // The counter-check: the same file without a lookup handed in is now NotAFile, which shows that
  // lookups really fail and that the two answers above did not come from one.
  EXPECT_STREQ(Name(planner.Plan(folder.TextOf(u"readme.txt")).outcome), "NotAFile");
}

// The entry carries the file as the plan's lookup found it, so that the journal records that identity.
TEST(RunPlan, AnEntryToRenameCarriesTheIdentityItsLookupFound) {
  TempFolder folder;
  folder.Write(u"readme.txt", "r");
  folder.Write(u"other.txt", "o");
  folder.Write(u"SAME.TXT", "s");
  const core::Options options = core::DefaultOptions();
  core::RunPlanner planner(core::ConvMode::Upper, options, core::PlanDepth::Run);
  const core::PlanEntry own = planner.Plan(folder.TextOf(u"readme.txt"));
  ASSERT_TRUE(own.lookedUp.has_value());
  // Without a lookup handed in, the planner makes its own and has to keep the identity it found.
  // The second half checks the other way in, where the identity must be the caller's.
  EXPECT_EQ(own.lookedUp->id, platform::Fs().Identity(folder.TextOf(u"readme.txt")));
  const auto other = platform::Fs().Lookup(folder.TextOf(u"other.txt"));
  ASSERT_TRUE(other.has_value());
  const core::PlanEntry given = planner.Plan(folder.TextOf(u"other.txt"), *other);
  ASSERT_TRUE(given.lookedUp.has_value());
  EXPECT_EQ(given.lookedUp->id, other->id);
  EXPECT_FALSE(planner.Plan(folder.TextOf(u"SAME.TXT")).lookedUp.has_value()) << "nothing to rename, no look";
}

// The new names given are remembered across a long run, and one given back is free again.
TEST(RunPlan, NewNamesGivenStayTakenForTheRunUnlessGivenBack) {
  const core::Options options = core::DefaultOptions();
  core::RunPlanner planner(core::ConvMode::Lower, options, core::PlanDepth::Run);
  // Made by hand, so the thousands of plans below need no files on disk: a planner that is given
  // the entry takes it as it is.
  const platform::EntryInfo file{platform::EntryKind::File, {}};
  const std::u16string folder = platform::Fs().TempDir();
  // Widens the decimal digits one by one, which is enough because they are all ASCII.
  auto number = [](int i) {
    const std::string digits = std::to_string(i);
    return std::u16string(digits.begin(), digits.end());
  };
  std::vector<core::PlanEntry> first;
  for (int i = 0; i < 5000; ++i) {
    first.push_back(planner.Plan(folder + u"FILE" + number(i) + u".TXT", file));
    ASSERT_EQ(first.back().outcome, PlanOutcome::Rename) << i;
  }
  // Samples the run from its first name to near its last: 0, 499, 998 and so on up to 4990.
  // File499.TXT and the earlier FILE499.TXT both become file499.txt, so the second one finds the
  // name taken.
  for (int i = 0; i < 5000; i += 499) {
    EXPECT_EQ(planner.Plan(folder + u"File" + number(i) + u".TXT", file).outcome, PlanOutcome::TakenInRun) << i;
  }
  // Gives back file1234.txt alone. File1234.TXT may then have it, which takes it again, so
  // FILE1234.txt is refused. File1235.TXT shows that the neighbouring name was not freed along
  // with it.
  planner.NotRenamed(first[1234]);
  EXPECT_EQ(planner.Plan(folder + u"File1234.TXT", file).outcome, PlanOutcome::Rename);
  EXPECT_EQ(planner.Plan(folder + u"FILE1234.txt", file).outcome, PlanOutcome::TakenInRun);
  EXPECT_EQ(planner.Plan(folder + u"File1235.TXT", file).outcome, PlanOutcome::TakenInRun);
}

TEST(RunPlan, ReasonsNameTheOutcomeOrTheSystemsError) {
  core::PlanEntry entry;
  entry.outcome = PlanOutcome::TakenByOther;
  EXPECT_EQ(core::PlanReason(entry), u"a file of that name exists");
  entry.outcome = PlanOutcome::TooLong;
  EXPECT_EQ(core::PlanReason(entry), u"name too long");
  entry.outcome = PlanOutcome::NoName;
  // For NoName the reason depends on the mode as well, so the mode has to be set before the text
  // is asked for.
  entry.mode = core::ConvMode::Name83;
  EXPECT_EQ(core::PlanReason(entry), u"no 8.3 form of the name");
  // Filled by position, so a change in the order of StepReport's fields must be followed here. The
  // outcome Rename together with an error stands for a step the plan allowed and the system
  // refused; the reason is then the system's own text.
  core::StepReport failed{PlanOutcome::Rename, platform::NotFoundError(), {}, false, core::ConvMode::Upper, {}, {}};
  EXPECT_EQ(core::StepReason(failed), platform::ErrorText(platform::NotFoundError()));
  EXPECT_FALSE(platform::ErrorText(platform::NotFoundError()).empty());
  // With a file left under its temporary name, the reason must also name where it is, or the user
  // could not find it again.
  failed.leftAs = u"/x/a.txt" + kTemp;
  EXPECT_NE(core::StepReason(failed).find(u"left as /x/a.txt" + kTemp), std::u16string::npos);
}

// A run does not look the new name's length up again: the rename's own "name too long" is the same outcome.
TEST(RunPlan, TheRenamesNameTooLongIsTooLong) {
  TempFolder folder;
  folder.Write(u"readme.txt", "precious");
  const core::Options options = core::DefaultOptions();
  core::RunLog log;
  core::RenamedList renamed;
  core::RenameContext context{log, renamed, options};
  coretest::FaultFs fs;
  fs.renameError = platform::NameTooLongError();
  // Every rename fails, whatever its count or its names, with the error set above.
  fs.failRename = [](int, const std::u16string&, const std::u16string&) { return true; };
  core::RunPlanner planner(core::ConvMode::Upper, options, core::PlanDepth::Run);
  core::StepReport report;
  EXPECT_EQ(core::ExecutePlanEntry(context, planner.Plan(folder.TextOf(u"readme.txt")), &report), 1);
  // README.TXT is short, so the plan itself says Rename. TooLong in the report can only come from
  // the error of the rename, and the report's outcome may therefore differ from the entry's.
  EXPECT_STREQ(Name(report.outcome), "TooLong");
  EXPECT_EQ(core::StepReason(report), u"name too long");
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"readme.txt", "precious"}}));
}

// Records every move it is told of; refuses the intents it is told to.
class RecordingRecorder : public core::MoveRecorder {
public:
  // The event is noted before the refusal is decided, so a refused intent appears in `events` too.
  // A temporary name is written as "via" only when there is one, which tells a direct rename from
  // a hop.
  platform::SysResult Intent(std::uint64_t& number, const std::u16string& from, const std::u16string& to,
                             const std::u16string& temporary, const std::optional<core::FileIdentity>& identity,
                             bool) override {
    events.push_back(u"intent " + from + u" -> " + to + (temporary.empty() ? u"" : u" via " + temporary));
    // Once false it stays false, so one check at the end covers all intents.
    identified = identified && identity.has_value();
    // Numbers start at 1 and go up for a refused intent as well.
    number = ++m_number;
    // 0 means success; ENOSPC plays a journal that cannot be written because the disk is full.
    return {refuse ? ENOSPC : 0};
  }
  platform::SysResult Temporary(std::uint64_t, const std::u16string& temporary) override {
    events.push_back(u"temporary " + temporary);
    return {};
  }
  // The place is noted only for the third kind of outcome, where the file ended up under neither
  // "done" nor "not moved".
  platform::SysResult Outcome(std::uint64_t, core::MoveOutcome outcome, const std::u16string& at, int) override {
    events.push_back(outcome == core::MoveOutcome::Done       ? u"done"
                     : outcome == core::MoveOutcome::NotMoved ? u"not moved"
                                                              : u"left at " + at);
    return {};
  }
  // Read anew at each intent, so a test can switch it between two steps.
  bool refuse = false;
  bool identified = true;  // every intent carried the file's identity
  std::vector<std::u16string> events;

private:
  std::uint64_t m_number = 0;
};

#ifndef _WIN32
// A folder that takes no rename is predicted alike by the preview and the run, with its reason, and the run
// tries nothing on disk; the file keeps its name and content. (Windows: the system refuses such a rename itself,
// with its reason, when it is tried.)
TEST(RunPlan, AFolderThatTakesNoRenameIsPredictedWithItsReason) {
  TempFolder folder;
  folder.Write(u"ro_a.txt", "precious");
  // The file has to be written before this takes effect. Declared after the folder, it is
  // destroyed first, while the folder is still there.
  testplatform::ReadOnlyFolder readOnly(folder.Path());
  // Permission bits do not hold back root, so the folder may still take renames; the prediction
  // could not be tested then.
  if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
  const core::Options options = core::DefaultOptions();
  for (const auto depth : {core::PlanDepth::Preview, core::PlanDepth::Run}) {
    SCOPED_TRACE(depth == core::PlanDepth::Preview ? "preview" : "run");
    core::RunPlanner planner(core::ConvMode::Upper, options, depth);
    const core::PlanEntry entry = planner.Plan(folder.TextOf(u"ro_a.txt"));
    EXPECT_STREQ(Name(entry.outcome), "FolderReadOnly");
    EXPECT_EQ(core::PlanReason(entry), u"the folder cannot be written");
    RecordingRecorder recorder;
    core::RunLog log;
    core::RenamedList renamed;
    core::RenameContext context{log, renamed, options, &recorder};
    core::StepReport report;
    EXPECT_EQ(core::ExecutePlanEntry(context, entry, &report), 1);
    EXPECT_EQ(core::StepReason(report), u"the folder cannot be written");
    // Not even an intent was recorded, so the step ended on the plan's word before any rename was
    // tried.
    EXPECT_TRUE(recorder.events.empty());
    // A line for the file at index 0, then the failure, then its reason. The count is asserted
    // because the next checks read by index.
    ASSERT_EQ(log.Count(), 3);
    EXPECT_EQ(log.Line(1), kFailed);
    EXPECT_EQ(log.Line(2), u"　書き込みできないフォルダのため変更できません");
  }
  // Filled by hand, since a real case would need a file that belongs to a second user; only the
  // text is checked.
  core::PlanEntry other;
  other.outcome = PlanOutcome::OtherUsersFile;
  EXPECT_EQ(core::PlanReason(other), u"another user's file in a folder that only its owner may change");
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"ro_a.txt", "precious"}}));
}
#endif

// The one answer per mode for a name the mode does not give, and the log line that follows from it.
TEST(RunPlan, EachModeWithoutANameHasOneReason) {
  using core::ConvMode;
  using core::NoNameReason;
  const struct {
    ConvMode mode;
    NoNameReason reason;
    const char16_t* logLine;
  } cases[] = {
      {ConvMode::UpperUnlessLfn, NoNameReason::LfnKept, u"　変更してもＬＦＮの為変更しません"},
      {ConvMode::Name83, NoNameReason::No83Form, u"　８＋３形式にしてもＬＦＮの為変更しません"},
      {ConvMode::Sfn, NoNameReason::NoShortName, u"　ファイル名を変更できませんでした"},
      {ConvMode::SjisRepair, NoNameReason::NotCp932, u"　ファイル名を変更できませんでした"},
  };
  // The modes whose message does not say why are followed by the reason.
  const char16_t* const reasonLines[] = {nullptr, nullptr, u"　ショートファイル名がありません",
                                         u"　ファイル名の文字コードがUTF-8でもShift_JIS（CP932）でもありません"};
  // Steps through `reasonLines` in time with `cases`, so the two tables must keep the same order
  // and length.
  int row = 0;
  const core::Options options = core::DefaultOptions();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(core::NoNameReasonOf(c.mode), c.reason);
    core::PlanEntry entry;
    // No such file is made: for NoName the step answers from the entry alone.
    entry.oldPath = platform::Fs().TempDir() + u"Long File Name.txt";
    entry.outcome = PlanOutcome::NoName;
    entry.mode = c.mode;
    core::RunLog log;
    core::RenamedList renamed;
    core::RenameContext context{log, renamed, options};
    EXPECT_EQ(core::ExecutePlanEntry(context, entry), 1);
    // A null entry means that the mode's message already says why, and the log ends after two
    // lines; otherwise the reason follows as a third.
    const char16_t* const reason = reasonLines[row++];
    ASSERT_EQ(log.Count(), reason ? 3 : 2);
    EXPECT_EQ(log.Line(1), c.logLine);
    if (reason) {
      EXPECT_EQ(log.Line(2), reason);
    }
  }
}

TEST(MoveRecorder, IsToldOfEveryMoveOnDiskAndCanStopTheStep) {
  TempFolder folder;
  folder.Write(u"readme.txt", "r");
  folder.Write(u"short.txt", "s");
  const core::Options options = core::DefaultOptions();
  core::RunLog log;
  core::RenamedList renamed;
  RecordingRecorder recorder;
  core::RenameContext context{log, renamed, options, &recorder};

  // First half: the recorder refuses, so the step must stop before it touches the disk.
  recorder.refuse = true;
  core::StepReport report;
  const core::PlanEntry entry = core::RunPlanner(core::ConvMode::Upper, options).Plan(folder.TextOf(u"readme.txt"));
  EXPECT_EQ(core::ExecutePlanEntry(context, entry, &report), 1);
  // Sets this failure apart from an ordinary one: the record cannot be kept, which does not
  // concern this file alone.
  EXPECT_TRUE(report.stopped);
  EXPECT_FALSE(core::StepReason(report).empty());
  EXPECT_EQ(log.Line(log.Count() - 2), kFailed);
  EXPECT_EQ(log.Line(log.Count() - 1), u"　変換の記録を書き込めないため変更しません");
  // Just the intent: a refused one is followed by no outcome, as no move was begun.
  EXPECT_EQ(recorder.events, std::vector<std::u16string>{u"intent " + folder.TextOf(u"readme.txt") + u" -> " +
                                                         folder.TextOf(u"README.TXT")});
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"readme.txt", "r"}, {u"short.txt", "s"}}));

  recorder.refuse = false;
  recorder.events.clear();
  // Set up only for the second half, in which SHORT.TXT has to answer for the entry of short.txt
  // and so force the hop.
  testsupport::CaseBlindFs caseBlind;
  const std::u16string from = folder.TextOf(u"short.txt");
  const std::u16string to = folder.TextOf(u"SHORT.TXT");
  // The direct rename comes first and is recorded as not moved, because the new name seems to be
  // there already. The hop then opens a second intent, and its two renames close with a single
  // "done".
  EXPECT_EQ(core::FileNameChange(context, from, 0), 0);
  // The hop is one record with its three names.
  EXPECT_EQ(recorder.events,
            (std::vector<std::u16string>{u"intent " + from + u" -> " + to, u"not moved",
                                         u"intent " + from + u" -> " + to + u" via " + from + kTemp, u"done"}));
  EXPECT_TRUE(recorder.identified);
  EXPECT_EQ(folder.Contents()[u"SHORT.TXT"], "s");
}

// A failed second step of the hop goes back before the log says so; the record says where the file is.
TEST(MoveRecorder, HearsOfTheWayBackBeforeTheFailureLine) {
  TempFolder folder;
  folder.Write(u"Mixed.txt", "m");
  const core::Options options = core::DefaultOptions();
  core::RunLog log;
  core::RenamedList renamed;
  RecordingRecorder recorder;
  core::RenameContext context{log, renamed, options, &recorder};
  // Stays 0 if the failure line never comes, so the check at the end fails in that case as well.
  std::size_t eventsAtFailureLine = 0;
  // Runs while the line is being added, so it catches how many events the recorder had at that
  // very moment, which a look at the finished log could not show.
  log.Subscribe([&](const core::ListChange& change) {
    if (change.kind == core::ListChange::Kind::Inserted && log.Line(change.index) == kFailed) {
      eventsAtFailureLine = recorder.events.size();
    }
  });
  testsupport::CaseBlindFs caseBlind;
  coretest::FaultFs fs;
  // Rename 1 is the direct one, 2 goes to the temporary name and 3 from there to the new name.
  // Only the third is made to fail, so the fourth, back to Mixed.txt, succeeds.
  fs.failRename = [](int count, const std::u16string&, const std::u16string&) { return count == 3; };
  core::StepReport report;
  const core::PlanEntry entry = core::RunPlanner(core::ConvMode::Lower, options).Plan(folder.TextOf(u"Mixed.txt"));
  EXPECT_EQ(core::ExecutePlanEntry(context, entry, &report), 1);
  ASSERT_EQ(recorder.events.size(), 4u);
  EXPECT_EQ(recorder.events[3], u"not moved");
  EXPECT_EQ(eventsAtFailureLine, 4u);
  // Empty because the way back worked; a path here would mean the file still bears its temporary
  // name.
  EXPECT_TRUE(report.leftAs.empty());
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"Mixed.txt", "m"}}));
}

// Where the folder refuses the temporary name (fusefat: EPERM for a name that is not ASCII), the hop takes the
// same name in ASCII, and says so in its record.
TEST(MoveRecorder, ARefusedTemporaryNameGivesWayToTheAsciiOne) {
  TempFolder folder;
  folder.Write(u"readme.txt", "r");
  const core::Options options = core::DefaultOptions();
  core::RunLog log;
  core::RenamedList renamed;
  RecordingRecorder recorder;
  core::RenameContext context{log, renamed, options, &recorder};
  testsupport::CaseBlindFs caseBlind;
  coretest::FaultFs fs;
  const std::u16string from = folder.TextOf(u"readme.txt");
#ifdef _WIN32
  fs.renameError = 123;  // ERROR_INVALID_NAME
#else
  fs.renameError = EPERM;
#endif
  // Only a rename to the first temporary name is refused, so the one to its ASCII form and the one
  // to the new name go through.
  fs.failRename = [&](int, const std::u16string&, const std::u16string& to) { return to == from + kTemp; };
  EXPECT_EQ(core::FileNameChange(context, from, 0), 0);
  // Events 0 to 2 are the direct intent, its "not moved" and the hop's intent with the first
  // temporary name. The change of name is added to that open record rather than starting a new
  // one, so after a crash the record names the file that is really there.
  EXPECT_EQ(recorder.events[3], u"temporary " + from + core::kAsciiTempSuffix);
  EXPECT_EQ(recorder.events.back(), u"done");
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"README.TXT", "r"}}));
}

// "." and ".." components and doubled separators: one file, one entry, whatever the spelling.
TEST(TargetList, OneEntryForEverySpellingOfOneFile) {
  TempFolder folder;
  folder.MakeFolder(u"a");
  folder.Write(u"a/f.txt", "f");
  testsupport::RecordingUi ui;
  core::TargetList targets(ui);
  // A string of one character, so that the paths below can be joined with + in the platform's own
  // style.
  const std::u16string sep(1, names::Separator(names::NativeStyle));
  for (const std::u16string& spelling :
       {u"a" + sep + u"f.txt", u"a" + sep + u"." + sep + u"f.txt", u"a" + sep + u".." + sep + u"a" + sep + u"f.txt",
        u"a" + sep + sep + u"f.txt", u"." + sep + u"a" + sep + u"f.txt"}) {
    // A repeated spelling is no failure: each call returns true although only the first adds an
    // entry.
    EXPECT_TRUE(targets.Gaibu_ListInAdd(folder.Text() + sep + spelling));
  }
  ASSERT_EQ(targets.Count(), 1);
  // The entry has the plain form; a/../a/f.txt, for one, comes down to a/f.txt.
  EXPECT_EQ(targets.Entry(0), folder.TextOf(u"a" + sep + u"f.txt"));
}

}  // namespace
