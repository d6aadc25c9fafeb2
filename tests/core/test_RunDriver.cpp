// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the one run loop: what its hooks are told and when, and that a stop leaves the rest as it was.
#include "core/RunDriver.h"

#include "core/Session.h"
#include "tests/core/JournalHome.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes every call; stops before the file at `stopAt` (-1: never).
class RecordingHooks : public core::RunHooks {
public:
  // With -1 no index ever matches, so the run goes to its end.
  explicit RecordingHooks(int stopAt) : m_stopAt(stopAt) {}
  // Notes the question before answering it, so the call that stops the run is in the list too.
  bool Stop(int index) override {
    calls.push_back("stop? " + std::to_string(index));
    return index == m_stopAt;
  }
  // `done` already includes the file reported. `renamed` is also true for a file that had its new
  // name from the start, as C.TXT shows with "done 2 renamed 3".
  void FileDone(int index, const core::PlanEntry& entry, const core::StepReport& report, bool renamed,
                int done) override {
    calls.push_back("done " + std::to_string(index) + (renamed ? " renamed " : " kept ") + std::to_string(done));
    // What the hook is given is the file's own plan and what the disk said of it.
    EXPECT_EQ(entry.outcome, report.outcome);
  }
  std::vector<std::string> calls;

private:
  int m_stopAt;
};

// Everything expected of one run. The names are in the order of their code units, capitals before
// small letters, because they are compared as a list; the tally and closing texts are the last two
// lines of the log.
struct Case {
  const char* name;
  int stopAt;
  std::vector<std::string> calls;
  std::vector<std::u16string> names;  // on disk afterwards
  const char16_t* tally;
  const char16_t* closing;
};

class RunDriverStops : public ::testing::TestWithParam<Case> {};

TEST_P(RunDriverStops, TheHooksSeeEachFileAndAStopLeavesTheRest) {
  const Case& c = GetParam();
  // Declared first, so it outlives the session and the driver that use it.
  coretest::JournalHome journals;
  testsupport::TempFolder folder;
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session(ui, settings);
  for (const auto* name : {u"a.txt", u"b.txt", u"C.TXT"}) {
    // Each name has five characters, all ASCII, so copying them one by one into a std::string is
    // enough. Every file gets a content of its own.
    folder.Write(name, "content of " + std::string(name, name + 5));
    session.targets.ListInAdd(folder.TextOf(name));
  }
  const auto before = testsupport::ContentSet(folder.Contents());

  core::RunDriver driver(session, 0, core::RunPlanner(std::int16_t{0}, session.options, core::PlanDepth::Run));
  ASSERT_TRUE(driver.Started());
  RecordingHooks hooks(c.stopAt);
  // The order counts: the loop, then the journal's finish, then the end of the log. The last two
  // log lines are read only after CloseLog.
  const int done = driver.Drive(hooks);
  EXPECT_TRUE(driver.MarkFinished());
  driver.CloseLog();

  EXPECT_EQ(hooks.calls, c.calls);
  // The stop is asked for before a file is touched, so a stop at index 1 leaves exactly one file
  // done, the one at index 0.
  EXPECT_EQ(done, c.stopAt < 0 ? 3 : c.stopAt);
  EXPECT_EQ(driver.Stopped(), c.stopAt >= 0);
  EXPECT_EQ(folder.Names(), c.names);
  EXPECT_EQ(testsupport::ContentSet(folder.Contents()), before);
  ASSERT_GE(session.log.Count(), 2);
  EXPECT_EQ(session.log.Line(session.log.Count() - 2), c.tally);
  EXPECT_EQ(session.log.Line(session.log.Count() - 1), c.closing);
  // The journal saw the moves the disk did: C.TXT already had its name and did not move.
  EXPECT_EQ(driver.MovesDone(), driver.Tally().RenamedCount());
  EXPECT_EQ(session.targets.Count(), 3);  // the loop leaves the list to its front end
}

// The question comes before each file and not after the last, so "none" has no "stop? 3". In
// "beforeTheLast" the disk ends up just as in the full run, since C.TXT needs no rename, but the
// tally gives 0 unchanged instead of 1: a file the run did not reach is not counted at all.
INSTANTIATE_TEST_SUITE_P(Stops, RunDriverStops,
                         ::testing::Values(Case{"none",
                                                -1,
                                                {"stop? 0", "done 0 renamed 1", "stop? 1", "done 1 renamed 2",
                                                 "stop? 2", "done 2 renamed 3"},
                                                {u"A.TXT", u"B.TXT", u"C.TXT"},
                                                u"変更 2件　変更なし 1件　失敗 0件",
                                                u"全て終了しました"},
                                           Case{"beforeTheFirst",
                                                0,
                                                {"stop? 0"},
                                                {u"C.TXT", u"a.txt", u"b.txt"},
                                                u"変更 0件　変更なし 0件　失敗 0件",
                                                u"中断しました"},
                                           Case{"beforeTheSecond",
                                                1,
                                                {"stop? 0", "done 0 renamed 1", "stop? 1"},
                                                {u"A.TXT", u"C.TXT", u"b.txt"},
                                                u"変更 1件　変更なし 0件　失敗 0件",
                                                u"中断しました"},
                                           Case{"beforeTheLast",
                                                2,
                                                {"stop? 0", "done 0 renamed 1", "stop? 1", "done 1 renamed 2",
                                                 "stop? 2"},
                                                {u"A.TXT", u"B.TXT", u"C.TXT"},
                                                u"変更 2件　変更なし 0件　失敗 0件",
                                                u"中断しました"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
