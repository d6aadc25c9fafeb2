// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the renamed-files list: one entry per file whatever the letter case, replaced in place, 1000 at most.
#include "core/RenamedList.h"

#include "tests/core/ListRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = core::ListChange::Kind;

// Gives paths that differ in their number alone. No such files exist; the list works on the text
// of the paths.
std::u16string Numbered(int i) {
  const std::string digits = std::to_string(i);
  return u"/A/file" + std::u16string(digits.begin(), digits.end()) + u".txt";
}

TEST(RenamedList, ANewerSpellingOfTheSameFileReplacesTheEntryInPlace) {
  core::RenamedList list;
  list.ListInAdd(u"/A/first.txt");
  list.ListInAdd(u"/A/X.TXT");
  list.ListInAdd(u"/A/last.txt");
  list.SetSelected(1, true);
  // Attached after the setup, so that only the changes from here on are counted.
  coretest::ListRecorder recorder(list);

  list.ListInAdd(u"/A/x.txt");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Entry(1), u"/A/x.txt");
  EXPECT_TRUE(list.Selected(1));
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].kind, Kind::Changed);
  EXPECT_EQ(recorder.changes[0].index, 1);

  list.ListInAdd(u"/A/x.txt");  // the same spelling: nothing changes
  EXPECT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(list.Count(), 3);
}

TEST(RenamedList, AFullListSilentlyTakesNoMoreButStillUpdatesSpellings) {
  core::RenamedList list;
  // 1001 adds, numbers 0 to 1000: the last one finds the list full and is dropped, so entry 999 is
  // still number 999.
  for (int i = 0; i < 1001; ++i) list.ListInAdd(Numbered(i));
  ASSERT_EQ(list.Count(), 1000);
  EXPECT_EQ(list.Entry(999), Numbered(999));
  // The folder's case differs too, so the whole path is compared without case. An update adds no
  // entry and therefore works in a full list.
  list.ListInAdd(u"/a/FILE5.TXT");
  EXPECT_EQ(list.Entry(5), u"/a/FILE5.TXT");
  EXPECT_EQ(list.Count(), 1000);
}

TEST(RenamedList, RemovalKeepsTheIdentityOfTheEntriesAfterIt) {
  core::RenamedList list;
  for (int i = 0; i < 5; ++i) list.ListInAdd(Numbered(i));
  // Moves file3 from index 3 to 2. If the positions kept for finding entries did not follow, the
  // next add would overwrite file4.
  list.Remove(1);
  list.ListInAdd(u"/A/FILE3.TXT");  // now at index 2
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Entry(2), u"/A/FILE3.TXT");
  list.ListInAdd(Numbered(1));  // gone before, so a new entry at the end
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Entry(4), Numbered(1));
  list.SelectAll();
  for (int i = 0; i < list.Count(); ++i) EXPECT_TRUE(list.Selected(i));
  list.SelectClear();
  for (int i = 0; i < list.Count(); ++i) EXPECT_FALSE(list.Selected(i));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear must also forget which paths are known, or this add would be taken for a repeat.
  list.ListInAdd(Numbered(0));
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
