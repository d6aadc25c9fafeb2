// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons of the preview and of the run log: one wording, and the run tells the reason the preview showed.
#include "core/Reasons.h"

#include "core/Options.h"
#include "core/RenamePlan.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/RunTally.h"
#include "core/basMorvane.h"
#include "platform/SysError.h"
#include "tests/core/RenameRun.h"
#include "tests/support/TempFolder.h"
#ifndef _WIN32
#include "tests/platform/ReadOnlyFolder.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace coretest;
using testsupport::TempFolder;

struct Situation {
  const char* name;
  core::ConvMode mode;
  std::u16string file;                 // the target, made in an empty folder
  std::vector<std::u16string> beside;  // files made beside it
  std::u16string reason;               // what the preview and the log say
};

#ifndef _WIN32
// A name that fits and whose conversion does not: 200 letters become 600 bytes of UTF-8 in full width.
std::u16string LongName() { return std::u16string(200, u'a') + u".txt"; }
#endif

// A run of one entry after its preview: the preview's reason, and the log's line under the failure line.
TEST(Reasons, TheRunLogTellsTheReasonThePreviewShowed) {
  const Situation cases[] = {
      {"taken", core::ConvMode::Name83, u"longname1.txt", {u"LONGNAME.TXT"}, u"同じ名前のファイルが既にあります"},
      {"temporary name",
       core::ConvMode::Upper,
       u"a.txt.Tmpらりぃ",
       {},
       u"中断された変換の一時ファイル名のため変換しません"},
      {"no 8.3 form is its own message", core::ConvMode::Name83, u"my file.txt", {}, u"８＋３形式の名前になりません"},
  };
  const core::Options options = core::DefaultOptions();
  for (const Situation& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write(c.file, "precious");
    for (const auto& name : c.beside) folder.Write(name, "other");
    const std::u16string path = folder.TextOf(c.file);
    const core::PlanEntry preview = core::RunPlanner(c.mode, options, core::PlanDepth::Preview).Plan(path);
    EXPECT_EQ(core::ReasonText(preview), c.reason);

    core::RunLog log;
    core::RenamedList renamed;
    core::RunTally tally;
    core::RenameContext context{log, renamed, options, nullptr, &tally};
    core::RunPlanner planner(c.mode, options, core::PlanDepth::Run);
    core::StepReport report;
    EXPECT_EQ(core::ExecutePlanEntry(context, planner.Plan(path), &report), 1);
    EXPECT_EQ(core::ReasonText(report), c.reason);
    if (core::ReasonOf(report) == core::ReasonId::No83Form) {
      // Its message says why; no line repeats it.
      EXPECT_EQ(log.Count(), 2);
    } else {
      ASSERT_EQ(log.Count(), 3);
      EXPECT_EQ(log.Line(1), kFailed);
      EXPECT_EQ(log.Line(2), u"　" + c.reason);
    }
    EXPECT_EQ(tally.Line(), u"変更 0件　変更なし 0件　失敗 1件");
    std::vector<std::u16string> names = c.beside;
    names.push_back(c.file);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.Names(), names);
  }
}

TEST(Reasons, ATooLongNameIsTheSameReasonInPreviewAndLog) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows counts a name in UTF-16 units, which no conversion lengthens past a name that fits";
#else
  TempFolder folder;
  folder.Write(LongName(), "precious");
  const core::Options options = core::DefaultOptions();
  const std::u16string path = folder.TextOf(LongName());
  EXPECT_EQ(core::ReasonText(core::RunPlanner(core::ConvMode::Zenkaku, options).Plan(path)), u"名前が長すぎます");
  core::RunLog log;
  core::RenamedList renamed;
  core::RenameContext context{log, renamed, options};
  EXPECT_EQ(core::FileNameChange(context, path, core::ConvMode::Zenkaku), 1);
  ASSERT_EQ(log.Count(), 3);
  EXPECT_EQ(log.Line(2), u"　名前が長すぎます");
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{LongName()});
#endif
}

// A file that vanished after it was added: the preview made now and the run both say it is gone.
TEST(Reasons, AVanishedFileIsTheSameReasonInPreviewAndLog) {
  TempFolder folder;
  folder.Write(u"gone.txt", "x");
  folder.Write(u"stays.txt", "y");
  const std::u16string gone = folder.TextOf(u"gone.txt");
  std::filesystem::remove(folder.NativeOf(u"gone.txt"));
  const core::Options options = core::DefaultOptions();
  const core::PlanEntry preview = core::RunPlanner(core::ConvMode::Upper, options).Plan(gone);
  EXPECT_EQ(core::ReasonText(preview), u"ファイルが見つかりません");

  core::RunLog log;
  core::RenamedList renamed;
  core::RunTally tally;
  core::RenameContext context{log, renamed, options, nullptr, &tally};
  core::RunPlanner planner(core::ConvMode::Upper, options, core::PlanDepth::Run);
  EXPECT_EQ(core::ExecutePlanEntry(context, planner.Plan(gone)), 1);
  EXPECT_EQ(core::ExecutePlanEntry(context, planner.Plan(folder.TextOf(u"stays.txt"))), 0);
  ASSERT_GE(log.Count(), 3);
  EXPECT_EQ(log.Line(2), u"　" + core::ReasonText(preview));
  EXPECT_EQ(tally.Line(), u"変更 1件　変更なし 0件　失敗 1件");
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"STAYS.TXT"});
}

#ifndef _WIN32
// A folder that takes no new entry is found before the rename and told in the log's language.
TEST(Reasons, AReadOnlyFolderLogsItsReason) {
  TempFolder folder;
  folder.Write(u"readme.txt", "precious");
  testplatform::ReadOnlyFolder readOnly(folder.Path());
  if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
  const core::Options options = core::DefaultOptions();
  core::RunLog log;
  core::RenamedList renamed;
  core::RenameContext context{log, renamed, options};
  EXPECT_EQ(core::FileNameChange(context, folder.TextOf(u"readme.txt"), core::ConvMode::Upper), 1);
  ASSERT_EQ(log.Count(), 3);
  EXPECT_EQ(log.Line(1), kFailed);
  EXPECT_EQ(log.Line(2), u"　書き込みできないフォルダのため変更できません");
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"readme.txt"});
}
#endif

// The system's errors in the program's language; a code with no words of ours keeps the system's text, never
// an empty reason.
TEST(Reasons, SystemErrorsHaveWordsOrTheSystemsText) {
  EXPECT_EQ(core::SystemErrorText(0), u"");
  EXPECT_EQ(core::SystemErrorText(platform::NotFoundError()), u"ファイルまたはフォルダが見つかりません");
  EXPECT_EQ(core::SystemErrorText(platform::OutOfMemoryError()), u"メモリが足りません");
  const int unusual = 12345;
  EXPECT_EQ(platform::KindOfError(unusual), platform::ErrorKind::Other);
  EXPECT_EQ(core::SystemErrorText(unusual), platform::ErrorText(unusual));
  EXPECT_FALSE(core::SystemErrorText(unusual).empty());
}

}  // namespace
