// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the file pane's add commands on real folders: order, selection, the full list, one level of subfolders.
#include "core/FilePaneAdd.h"

#include "core/TargetList.h"
#include "names/PathStyle.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the add commands against real temporary folders and checks the target list, the selection
// flags and the messages shown to the user. Small helpers turn the list and the pane entries into
// plain vectors, so that each check compares whole sequences and order counts as well as content.
// The first fixture covers one folder whose entries carry selection flags, the second a folder
// tree searched by pattern. Tests that run several cases on one fixture empty the list with
// RefreshForm first, because list and recorder live through the whole test.
const std::u16string kFull = u"一度で実行できるファイル数は最大１０００までです。";
const std::u16string kSep(1, names::Separator(names::NativeStyle));

std::vector<std::u16string> Entries(const core::TargetList& targets) {
  std::vector<std::u16string> entries;
  for (int i = 0; i < targets.Count(); ++i) entries.push_back(targets.Entry(i));
  return entries;
}

// Entries that name no file of the test folder (ListInAdd takes a path as it is).
void FillWithOthers(core::TargetList& targets, int count) {
  // The numbered names are all distinct. Copying the string char by char into UTF-16 is enough
  // because it holds ASCII digits only.
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    ASSERT_TRUE(targets.ListInAdd(u"elsewhere" + kSep + std::u16string(number.begin(), number.end())));
  }
  // Holds only if the list was empty on entry, so a test that reuses its list must call
  // RefreshForm first. A failed ASSERT here leaves this helper only, not the calling test.
  ASSERT_EQ(targets.Count(), count);
}

// Pairs the two vectors by index; selected must be at least as long as names, since its elements
// are read unchecked.
std::vector<core::ListedFile> Listed(const std::vector<std::u16string>& names, const std::vector<bool>& selected) {
  std::vector<core::ListedFile> entries;
  for (std::size_t i = 0; i < names.size(); ++i) entries.push_back({names[i], selected[i]});
  return entries;
}

std::vector<bool> Flags(const std::vector<core::ListedFile>& entries) {
  std::vector<bool> flags;
  for (const auto& entry : entries) flags.push_back(entry.selected);
  return flags;
}

// A folder that already ends in the separator gets no second one, which matters most for the root:
// the separator joined with a.txt has one separator, not two.
TEST(FilePaneAddJoin, AddsOneSeparatorOnly) {
  const struct {
    std::u16string folder, name, expected;
  } cases[] = {
      {u"X" + kSep + u"dir", u"a.txt", u"X" + kSep + u"dir" + kSep + u"a.txt"},
      {u"X" + kSep + u"dir" + kSep, u"a.txt", u"X" + kSep + u"dir" + kSep + u"a.txt"},
      {kSep, u"a.txt", kSep + u"a.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder.begin(), c.folder.end()));
    EXPECT_EQ(core::JoinFolderName(c.folder, c.name), c.expected);
  }
}

class FilePaneAddTest : public ::testing::Test {
protected:
  FilePaneAddTest() : targets(ui) {
    for (const auto* name : {u"a.txt", u"b.txt", u"c.txt", u"d.txt", u"e.txt"}) temp.Write(name, "content");
  }
  std::vector<std::u16string> Paths(std::initializer_list<const char16_t*> names) {
    std::vector<std::u16string> paths;
    for (const auto* name : names) paths.push_back(temp.TextOf(name));
    return paths;
  }

  testsupport::TempFolder temp;
  testsupport::RecordingUi ui;
  // Declared after ui because members are built in declaration order and the constructor passes ui
  // to the list.
  core::TargetList targets;
  const std::vector<std::u16string> names{u"a.txt", u"b.txt", u"c.txt", u"d.txt", u"e.txt"};
};

TEST_F(FilePaneAddTest, SelectedAndAllCommands) {
  struct Case {
    const char* name;
    bool all;
    std::vector<bool> selected;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {"two of five selected", false, {false, true, false, true, false}, Paths({u"b.txt", u"d.txt"})},
      {"none selected", false, {false, false, false, false, false}, {}},
      {"all, whatever is selected",
       true,
       {false, true, false, false, false},
       Paths({u"a.txt", u"b.txt", u"c.txt", u"d.txt", u"e.txt"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    targets.RefreshForm();
    auto entries = Listed(names, c.selected);
    const bool done = c.all ? core::AddAllFiles(targets, temp.Text(), entries)
                            : core::AddSelectedFiles(targets, temp.Text(), entries);
    EXPECT_TRUE(done);
    EXPECT_EQ(Entries(targets), c.expected);
    EXPECT_EQ(Flags(entries), std::vector<bool>(5, false));
    EXPECT_TRUE(ui.messages.empty());
  }
}

// b.txt is already listed and gone.txt was never created. Neither stops the command or shows a
// message, and both lose their selection like the added files. The earlier entry keeps its place,
// hence b, a, c.
TEST_F(FilePaneAddTest, PresentAndVanishedFilesAreSteppedOverSilently) {
  ASSERT_TRUE(targets.Gaibu_ListInAdd(temp.TextOf(u"b.txt")));
  auto entries = Listed({u"a.txt", u"b.txt", u"gone.txt", u"c.txt"}, {true, true, true, true});
  EXPECT_TRUE(core::AddSelectedFiles(targets, temp.Text(), entries));
  EXPECT_EQ(Entries(targets), Paths({u"b.txt", u"a.txt", u"c.txt"}));
  EXPECT_EQ(Flags(entries), std::vector<bool>(4, false));
  EXPECT_TRUE(ui.messages.empty());
}

// With 998 entries present, a.txt and b.txt bring the list to 1000 and the next file is refused.
// In the first case c.txt is unselected, so the refusal falls on d.txt; in the second it falls on
// c.txt. The refused file and those after it keep their flags, so the user can see what was left
// out.
TEST_F(FilePaneAddTest, AFullListStopsTheCommandAtTheFirstRefusal) {
  struct Case {
    const char* name;
    bool all;
    std::vector<bool> selected;
    std::vector<std::u16string> added;
    std::vector<bool> flagsAfter;
  };
  const Case cases[] = {
      {"selected: two fit, the third and later keep their selection",
       false,
       {true, true, false, true, true},
       Paths({u"a.txt", u"b.txt"}),
       {false, false, false, true, true}},
      {"all: two fit, the rest keep their flags as they were",
       true,
       {false, true, true, false, true},
       Paths({u"a.txt", u"b.txt"}),
       {false, false, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    targets.RefreshForm();
    // The recorder keeps messages from the previous case, which would break the count of exactly
    // one below.
    ui.messages.clear();
    FillWithOthers(targets, 998);
    auto entries = Listed(names, c.selected);
    const bool done = c.all ? core::AddAllFiles(targets, temp.Text(), entries)
                            : core::AddSelectedFiles(targets, temp.Text(), entries);
    EXPECT_FALSE(done);
    const auto all = Entries(targets);
    // Must stop the test on a mismatch, because the next check steps back two elements from the
    // end.
    ASSERT_EQ(all.size(), 1000u);
    EXPECT_EQ(std::vector<std::u16string>(all.end() - 2, all.end()), c.added);
    EXPECT_EQ(Flags(entries), c.flagsAfter);
    // One message although more than one file is left over: the command ends at the first refusal
    // instead of trying the rest.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], kFull);
  }
}

// root: a.txt b.TXT note.doc .hidden.txt, folder "A" (x.txt y.doc, "C" with deep.txt), "B" (z.txt), ".dot" (q.txt)
class SubfolderTest : public ::testing::Test {
protected:
  SubfolderTest() : targets(ui) {
    temp.Write(u"a.txt", "1");
    temp.Write(u"b.TXT", "2");
    temp.Write(u"note.doc", "3");
    temp.Write(u".hidden.txt", "4");
    // B is made before A, so the expected order A, B can't come from the order of creation.
    temp.MakeFolder(u"B");
    temp.Write(u"B" + kSep + u"z.txt", "5");
    temp.MakeFolder(u"A");
    temp.Write(u"A" + kSep + u"x.txt", "6");
    temp.Write(u"A" + kSep + u"y.doc", "7");
    temp.MakeFolder(u"A" + kSep + u"C");
    temp.Write(u"A" + kSep + u"C" + kSep + u"deep.txt", "8");
    temp.MakeFolder(u".dot");
    temp.Write(u".dot" + kSep + u"q.txt", "9");
  }
  std::u16string In(const std::u16string& relative) { return temp.TextOf(relative); }

  testsupport::TempFolder temp;
  testsupport::RecordingUi ui;
  core::TargetList targets;
};

// The folder's own files come before those of its subfolders. b.TXT matches *.txt, so case is
// ignored. Even *.* leaves out the dot names, and deep.txt is missing because it lies two levels
// down. A pattern without matches still returns true.
TEST_F(SubfolderTest, VisitsTheFolderThenEachSubfolderOneLevelDeepWithThePattern) {
  struct Case {
    std::u16string pattern;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {u"*.txt", {In(u"a.txt"), In(u"b.TXT"), In(u"A" + kSep + u"x.txt"), In(u"B" + kSep + u"z.txt")}},
      {u"*.*",
       {In(u"a.txt"), In(u"b.TXT"), In(u"note.doc"), In(u"A" + kSep + u"x.txt"), In(u"A" + kSep + u"y.doc"),
        In(u"B" + kSep + u"z.txt")}},
      {u"*.doc", {In(u"note.doc"), In(u"A" + kSep + u"y.doc")}},
      {u"*.none", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern.begin(), c.pattern.end()));
    targets.RefreshForm();
    const auto pattern = names::FilePattern::Parse(c.pattern);
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(core::AddFilesWithSubfolders(targets, temp.Text(), *pattern));
    EXPECT_EQ(Entries(targets), c.expected);
  }
  EXPECT_TRUE(ui.messages.empty());
}

// The 999 fillers leave room for a.txt alone, so b.TXT is refused while the top folder is still
// being worked through.
TEST_F(SubfolderTest, AFullListStopsInTheMiddleOfAFolderAndVisitsNoMore) {
  FillWithOthers(targets, 999);
  int folderListings = 0;
  const auto pattern = names::FilePattern::Parse(u"*.*");
  ASSERT_TRUE(pattern);
  const auto real = core::FileSystemLister(*pattern);
  // Wraps the real lister to count how often files are listed; the subfolder lookup passes through
  // unchanged.
  const core::FolderLister counting{[&](const std::u16string& folder) {
                                      ++folderListings;
                                      return real.files(folder);
                                    },
                                    real.subfolders};
  EXPECT_FALSE(core::AddFilesWithSubfolders(targets, temp.Text(), counting));
  EXPECT_EQ(targets.Count(), 1000);
  EXPECT_EQ(targets.Entry(999), In(u"a.txt"));
  // The single listing is the top folder's; A and B are never listed for files.
  EXPECT_EQ(folderListings, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], kFull);
}

// C.txt sorts between b.TXT and note.doc, and a-sub between A and B; by plain character codes
// C.txt would come first and a-sub last. Files come back as bare names, subfolders as full paths.
// A folder that doesn't exist yields empty lists.
TEST_F(SubfolderTest, ListsShowOrdinaryEntriesSortedWithoutRegardToCase) {
  temp.Write(u"C.txt", "10");
  temp.MakeFolder(u"a-sub");
  const auto pattern = names::FilePattern::Parse(u"*.*");
  ASSERT_TRUE(pattern);
  EXPECT_EQ(core::ListMatchingFiles(temp.Text(), *pattern),
            (std::vector<std::u16string>{u"a.txt", u"b.TXT", u"C.txt", u"note.doc"}));
  EXPECT_EQ(core::ListSubfolders(temp.Text()), (std::vector<std::u16string>{In(u"A"), In(u"a-sub"), In(u"B")}));
  EXPECT_TRUE(core::ListMatchingFiles(In(u"gone"), *pattern).empty());
  EXPECT_TRUE(core::ListSubfolders(In(u"gone")).empty());
}

}  // namespace
