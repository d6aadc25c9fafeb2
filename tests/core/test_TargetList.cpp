// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the target list: duplicates, the limit of 1000 with its message, paths from outside, notifications.
#include "core/TargetList.h"

#include "tests/core/ListRecorder.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using Kind = core::ListChange::Kind;
// The tests compare this text whole, so its wording, the full-width digits and the closing mark
// are all part of what is pinned.
const std::u16string kFullMessage = u"一度で実行できるファイル数は最大１０００までです。";

// Widening the digits one by one works because std::to_string yields plain ASCII here: 7 gives
// /data/file7.txt. Different numbers give different paths, so a loop over them never runs into the
// duplicate rule.
std::u16string Numbered(int i) {
  const std::string digits = std::to_string(i);
  return u"/data/file" + std::u16string(digits.begin(), digits.end()) + u".txt";
}

TEST(TargetList, AddsOnceAndKeepsLetterCaseApart) {
  testsupport::RecordingUi ui;
  core::TargetList list(ui);
  // The recorder is attached before the first add, so it hears of each insertion.
  coretest::ListRecorder recorder(list);
  EXPECT_TRUE(list.ListInAdd(u"/a/x.txt"));
  // Adding the same path again still returns true, but it leaves no second entry and sends no
  // notification: three calls end in two entries and two Inserted changes.
  EXPECT_TRUE(list.ListInAdd(u"/a/x.txt"));
  EXPECT_TRUE(list.ListInAdd(u"/a/X.TXT"));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Entry(0), u"/a/x.txt");
  EXPECT_EQ(list.Entry(1), u"/a/X.TXT");
  EXPECT_FALSE(list.Selected(0));
  EXPECT_EQ(recorder.CountOf(Kind::Inserted), 2);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(TargetList, The1001stPathShowsTheMessageAndIsRefused) {
  testsupport::RecordingUi ui;
  core::TargetList list(ui);
  // Numbers 0 to 999 fill the list exactly. ASSERT_TRUE stops at the first refusal, since the
  // checks below mean nothing on a list that is not full.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(list.ListInAdd(Numbered(i)));
  EXPECT_TRUE(ui.messages.empty());

  EXPECT_FALSE(list.ListInAdd(Numbered(1000)));
  EXPECT_EQ(list.Count(), 1000);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], kFullMessage);

  // A path already present is no addition: true, and no message even on a full list.
  EXPECT_TRUE(list.ListInAdd(Numbered(999)));
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(TargetList, SelectionRemovalAndTopLine) {
  testsupport::RecordingUi ui;
  core::TargetList list(ui);
  for (int i = 0; i < 4; ++i) list.ListInAdd(Numbered(i));
  // Attached after the four adds, so the counts at the end cover just the steps from here on.
  coretest::ListRecorder recorder(list);
  list.SelectAll();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(list.Selected(i));
  // Clearing entry 1 before removing it makes the flags tell: if they stayed at their index
  // instead of moving with their entries, Selected(1) would be false after the removal.
  list.SetSelected(1, false);
  // 3 is the last index of four entries. After one removal the last index is 2, so the list has to
  // pull the top line back by itself.
  list.SetTopLine(3);
  EXPECT_EQ(list.TopLine(), 3);
  list.Remove(1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Entry(1), Numbered(2));
  EXPECT_TRUE(list.Selected(1));
  EXPECT_LT(list.TopLine(), list.Count());
  list.SelectClear();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(list.Selected(i));
  list.RefreshForm();
  EXPECT_EQ(list.Count(), 0);
  ASSERT_FALSE(recorder.changes.empty());
  EXPECT_EQ(recorder.changes.back().kind, Kind::Reset);
  EXPECT_EQ(recorder.CountOf(Kind::Removed), 1);
  // One TopLine change for the whole sequence: the correction made during the removal must not be
  // announced as another one.
  EXPECT_EQ(recorder.CountOf(Kind::TopLine), 1);
}

// The entries not selected leave in one pass, the others keep their order and flags; the views hear of it once.
TEST(TargetList, RemovingTheUnselectedKeepsTheOthersInOrder) {
  const struct {
    const char* name;
    std::vector<bool> selected;
  } cases[] = {
      {"none selected", {false, false, false}},           {"all selected", {true, true, true}},
      {"alternating", {false, true, false, true, false}}, {"last one kept", {false, false, false, true}},
      {"first one kept", {true, false, false}},           {"empty list", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::RecordingUi ui;
    core::TargetList list(ui);
    // The expected result, built beside the list from the same flags and in the same order.
    std::vector<std::u16string> kept;
    for (std::size_t i = 0; i < c.selected.size(); ++i) {
      list.ListInAdd(Numbered(static_cast<int>(i)));
      list.SetSelected(static_cast<int>(i), c.selected[i]);
      if (c.selected[i]) kept.push_back(Numbered(static_cast<int>(i)));
    }
    // The top line is put on the last entry, where removals are likeliest to leave it past the
    // end. The empty case is left out, as its index would be -1.
    if (!c.selected.empty()) list.SetTopLine(static_cast<int>(c.selected.size()) - 1);
    coretest::ListRecorder recorder(list);
    list.RemoveUnselected();
    ASSERT_EQ(list.Count(), static_cast<int>(kept.size()));
    for (int i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list.Entry(i), kept[i]);
      EXPECT_TRUE(list.Selected(i));
    }
    // With no entries left, 0 is the valid top line although it is not below the count.
    EXPECT_TRUE(list.TopLine() < list.Count() || list.TopLine() == 0);
    // One change however many entries go: "alternating" loses three of five and still reports
    // once. Where nothing goes, as with all selected or an empty list, the views hear nothing.
    EXPECT_EQ(recorder.changes.size(), kept.size() == c.selected.size() ? 0u : 1u);
  }
}

TEST(TargetList, PathsFromOutsideTakeOnlyReadableFiles) {
  testsupport::TempFolder folder;
  folder.Write(u"readme.txt", "readme");
  folder.MakeFolder(u"Sub");
  testsupport::RecordingUi ui;
  core::TargetList list(ui);

  struct Case {
    const char* name;
    std::u16string path;
  };
  const Case skipped[] = {
      {"empty", u""},
      {"folder", folder.TextOf(u"Sub")},
      {"missing file", folder.TextOf(u"missing.txt")},
      {"relative path", u"readme.txt"},
  };
  for (const auto& c : skipped) {
    SCOPED_TRACE(c.name);
    // True here means that the caller may go on, not that an entry was added; the count tells the
    // difference.
    EXPECT_TRUE(list.Gaibu_ListInAdd(c.path));
    EXPECT_EQ(list.Count(), 0);
  }

  EXPECT_TRUE(list.Gaibu_ListInAdd(folder.TextOf(u"readme.txt")));
  EXPECT_TRUE(list.Gaibu_ListInAdd(folder.TextOf(u"readme.txt")));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Entry(0), folder.TextOf(u"readme.txt"));
  EXPECT_TRUE(ui.messages.empty());
}

#ifndef _WIN32
TEST(TargetList, AFileLockedAgainstReadingIsSkipped) {
  // Root passes the permission check, so the file would be added and the count below would be 1.
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a file without read permission can still be read";
  testsupport::TempFolder folder;
  folder.Write(u"locked.txt", "locked");
  std::filesystem::permissions(folder.NativeOf(u"locked.txt"), std::filesystem::perms::none);
  testsupport::RecordingUi ui;
  core::TargetList list(ui);
  EXPECT_TRUE(list.Gaibu_ListInAdd(folder.TextOf(u"locked.txt")));
  EXPECT_EQ(list.Count(), 0);
}
#endif

TEST(TargetList, AFullListRefusesAReadableFileFromOutside) {
  testsupport::TempFolder folder;
  folder.Write(u"one.txt", "one");
  testsupport::RecordingUi ui;
  core::TargetList list(ui);
  // ListInAdd does not ask whether a file exists, so invented paths are enough to fill the list.
  for (int i = 0; i < 1000; ++i) list.ListInAdd(Numbered(i));
  EXPECT_FALSE(list.Gaibu_ListInAdd(folder.TextOf(u"one.txt")));
  EXPECT_EQ(ui.messages, std::vector<std::u16string>{kFullMessage});
  // A path that is skipped anyway needs no room.
  EXPECT_TRUE(list.Gaibu_ListInAdd(folder.TextOf(u"missing.txt")));
  // Still the one message from the refused file: readability is decided before the limit, so the
  // missing file does not reach it.
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
