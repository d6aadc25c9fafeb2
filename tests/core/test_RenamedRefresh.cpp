// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the renamed-files refresh on real files: gone and unreadable files leave, the disk's spelling stays.
#include "core/RenamedRefresh.h"

#include "core/RenamedList.h"
#include "names/basAll.h"
#include "platform/Text.h"
#ifndef _WIN32
#include "tests/support/FatMount.h"
#endif
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

#ifndef _WIN32
using testsupport::FatMount;
using testsupport::FuseChecks;
#endif
using testsupport::TempFolder;

std::vector<std::u16string> EntriesOf(const core::RenamedList& list) {
  std::vector<std::u16string> entries;
  for (int i = 0; i < list.Count(); ++i) entries.push_back(list.Entry(i));
  return entries;
}

TEST(RenamedRefresh, DropsWhatIsGoneAndKeepsTheRestInOrderWithTheirSelection) {
  TempFolder dir;
  for (const auto* name : {u"a.txt", u"b.txt", u"c.txt", u"d.txt", u"e.txt"}) dir.Write(name, "x");
  dir.MakeFolder(u"folder");
  core::RenamedList list;
  for (const auto* name : {u"a.txt", u"b.txt", u"c.txt", u"d.txt", u"e.txt", u"folder"}) {
    list.ListInAdd(dir.TextOf(name));
  }
  list.SetSelected(2, true);
  std::filesystem::remove(dir.NativeOf(u"b.txt"));                          // deleted outside
  std::filesystem::rename(dir.NativeOf(u"d.txt"), dir.NativeOf(u"D.TXT"));  // renamed outside, case only
  std::filesystem::remove(dir.NativeOf(u"e.txt"));
  dir.MakeFolder(u"e.txt");  // a folder where the file was: nothing to open as a file

  core::RefreshRenamed(list);
  EXPECT_FALSE(list.Selected(0));
  EXPECT_TRUE(list.Selected(1));
#ifdef _WIN32
  // Letter case is not told apart: the renamed file is still the entry's file, in the spelling the disk holds.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Entry(0), dir.TextOf(u"a.txt"));
  EXPECT_EQ(list.Entry(1), dir.TextOf(u"c.txt"));
  EXPECT_EQ(names::UpperChars(list.Entry(2)), names::UpperChars(dir.TextOf(u"d.txt")));
#else
  // On a case-sensitive file system the old spelling names no file any more.
  EXPECT_EQ(EntriesOf(list), (std::vector<std::u16string>{dir.TextOf(u"a.txt"), dir.TextOf(u"c.txt")}));
  EXPECT_EQ(dir.Names(), (std::vector<std::u16string>{u"D.TXT", u"a.txt", u"c.txt", u"e.txt", u"folder"}));
#endif
}

TEST(RenamedRefresh, AnEmptyListStaysEmpty) {
  core::RenamedList list;
  core::RefreshRenamed(list);
  EXPECT_EQ(list.Count(), 0);
}

#ifndef _WIN32
// A FAT file system through FUSE; a POSIX-only fixture.
TEST(RenamedRefresh, TakesTheSpellingOfTheDiskOnFat) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run([&](FuseChecks& check) {
    for (const auto* name : {u"alpha.txt", u"beta.txt", u"gamma.txt"}) {
      std::ofstream(platform::NativeFromText(mount.TextOf(name))) << "x";
    }
    core::RenamedList list;
    list.ListInAdd(mount.TextOf(u"alpha.txt"));
    list.ListInAdd(mount.TextOf(u"beta.txt"));
    list.ListInAdd(mount.TextOf(u"gamma.txt"));
    list.ListInAdd(mount.TextOf(u"GAMMA2.TXT"));  // never there
    // Renamed outside the program in letter case only, through a temporary name as a file manager does.
    std::filesystem::rename(platform::NativeFromText(mount.TextOf(u"beta.txt")),
                            platform::NativeFromText(mount.TextOf(u"tmp.txt")));
    std::filesystem::rename(platform::NativeFromText(mount.TextOf(u"tmp.txt")),
                            platform::NativeFromText(mount.TextOf(u"Beta.TXT")));
    core::RefreshRenamed(list);
    check.ExpectEq(list.Count(), 3, "entries after the refresh");
    if (list.Count() == 3) {
      check.ExpectEq(list.Entry(0), mount.TextOf(u"alpha.txt"), "an unchanged entry");
      check.ExpectEq(list.Entry(1), mount.TextOf(u"Beta.TXT"), "the case the disk now holds");
      check.ExpectEq(list.Entry(2), mount.TextOf(u"gamma.txt"), "the entry after it");
    }
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}
#endif

// The refresh corrects spellings through Replace, which keeps one entry per file.
TEST(RenamedRefresh, ReplaceKeepsOneEntryPerFile) {
  const struct {
    const char* what;
    int index;
    std::u16string spelling;
    bool replaced;
    std::vector<std::u16string> after;
    int countAfterAdds;  // after adding "/A/FIRST.TXT" and the spelling again
  } cases[] = {
      {"a case change", 1, u"/A/Second.TXT", true, {u"/A/first.txt", u"/A/Second.TXT", u"/A/third.txt"}, 3},
      {"another name for the file",
       0,
       u"/A/long first.txt",
       true,
       {u"/A/long first.txt", u"/A/second.txt", u"/A/third.txt"},
       4},
      {"a name another entry holds",
       0,
       u"/A/THIRD.txt",
       false,
       {u"/A/first.txt", u"/A/second.txt", u"/A/third.txt"},
       3},
      {"the same spelling", 2, u"/A/third.txt", true, {u"/A/first.txt", u"/A/second.txt", u"/A/third.txt"}, 3},
      {"outside the list", 3, u"/A/x.txt", false, {u"/A/first.txt", u"/A/second.txt", u"/A/third.txt"}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::RenamedList list;
    for (const auto* path : {u"/A/first.txt", u"/A/second.txt", u"/A/third.txt"}) list.ListInAdd(path);
    list.SetSelected(c.index < 3 ? c.index : 0, true);
    EXPECT_EQ(list.Replace(c.index, c.spelling), c.replaced);
    EXPECT_EQ(EntriesOf(list), c.after);
    EXPECT_TRUE(list.Selected(c.index < 3 ? c.index : 0));
    // The index follows: the old spelling is free again, the new one is taken.
    list.ListInAdd(u"/A/FIRST.TXT");
    list.ListInAdd(c.spelling);
    EXPECT_EQ(list.Count(), c.countAfterAdds);
  }
}

}  // namespace
