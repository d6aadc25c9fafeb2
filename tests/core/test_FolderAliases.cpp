// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the folder alias table: loading with gaps, adding, the ten limit, the maintenance hand-over, saving.
#include "core/FolderAliases.h"

#include "core/SettingsStore.h"
#include "core/StartFolder.h"
#include "names/basAll.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using core::FolderAliases;
using core::kAppCurrent;
using core::kAppOld;

// Makes one UTF-16 unit, so it is right for 0 to 9 only: 7 gives "7", but 10 would give ":"
// instead of "10". Each loop that builds keys or names with it stays below ten.
std::u16string Digit(int i) { return std::u16string(1, char16_t(u'0' + i)); }
std::u16string NameKey(int i) { return u"Dir_In_DirName" + Digit(i); }
std::u16string DirKey(int i) { return u"Dir_In_DirDir" + Digit(i); }

// The test's own copy of one table row. The tests fill in expected tables with it and compare them
// through the public accessors of FolderAliases.
struct Alias {
  std::u16string name;
  std::u16string dir;
};

// Stores the slots as given; an absent optional leaves both keys of the slot out.
void StoreSlots(testsupport::MemorySettings& settings, const std::u16string& application,
                const std::vector<std::optional<Alias>>& slots) {
  // The position in the vector is the slot number, so a skipped entry leaves a hole and the later
  // ones keep their numbers.
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    if (!slots[i]) continue;
    // Empty strings are stored as they are. A key with an empty value and a key that is absent are
    // two different inputs for Load, and the tests use both.
    settings.Put(application, NameKey(i), slots[i]->name);
    settings.Put(application, DirKey(i), slots[i]->dir);
  }
}

// Copies the rows out, so the result keeps the old state when the table is changed afterwards.
std::vector<Alias> TableOf(const FolderAliases& aliases) {
  std::vector<Alias> table;
  for (int i = 0; i < aliases.Count(); ++i) table.push_back({aliases.Name(i), aliases.Dir(i)});
  return table;
}

void ExpectTable(const FolderAliases& aliases, const std::vector<Alias>& expected) {
  // A fatal failure here leaves this helper only, and the calling test goes on with its next
  // statement. Stopping is still useful, as a wrong count would make the slot checks below fail
  // one after another.
  ASSERT_EQ(aliases.Count(), static_cast<int>(expected.size()));
  // MenuCount is the highest index in use, not a number of entries: three aliases give 2, and an
  // empty table gives -1.
  EXPECT_EQ(aliases.MenuCount(), static_cast<int>(expected.size()) - 1);
  for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
    EXPECT_EQ(aliases.Name(i), expected[i].name) << "slot " << i;
    EXPECT_EQ(aliases.Dir(i), expected[i].dir) << "slot " << i;
  }
  // Nothing is visible beyond the last alias in use.
  for (int i = static_cast<int>(expected.size()); i < FolderAliases::kSlots; ++i) {
    EXPECT_TRUE(aliases.Name(i).empty()) << "slot " << i;
    EXPECT_TRUE(aliases.Dir(i).empty()) << "slot " << i;
  }
}

// Gives n gapless slots, for example alias0 with /data/f0 and alias1 with /data/f1 for n = 2.
// Because of Digit, n may be at most 10.
std::vector<std::optional<Alias>> Complete(int n) {
  std::vector<std::optional<Alias>> slots;
  for (int i = 0; i < n; ++i) slots.push_back(Alias{u"alias" + Digit(i), u"/data/f" + Digit(i)});
  return slots;
}

TEST(FolderAliasesLoad, StopsAtTheFirstIncompleteSlot) {
  struct Case {
    const char* name;
    std::vector<std::optional<Alias>> stored;
    int expectedCount;
  };
  std::vector<std::optional<Alias>> gap = Complete(4);
  // A name without a folder makes the slot incomplete. Slots 0 and 1 load, and slot 3 is dropped
  // although both of its values are there, so the expected count is 2.
  gap[2] = Alias{u"two", u""};
  std::vector<std::optional<Alias>> emptyName = Complete(3);
  emptyName[0] = Alias{u"", u"/data/f0"};
  std::vector<std::optional<Alias>> missing = Complete(5);
  // Here the keys do not exist at all, unlike the empty strings in the two tables above. Reading
  // must stop in the same way, after slot 0.
  missing[1] = std::nullopt;
  const Case cases[] = {
      {"empty store", {}, 0},
      {"three complete", Complete(3), 3},
      {"ten complete", Complete(10), 10},
      {"empty folder in slot 2 drops slot 3", gap, 2},
      {"empty name in slot 0 drops everything", emptyName, 0},
      {"absent keys in slot 1", missing, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MemorySettings settings;
    StoreSlots(settings, kAppCurrent, c.stored);
    core::SettingsStore store(settings);
    FolderAliases aliases;
    aliases.Load(store, kAppCurrent);
    std::vector<Alias> expected;
    // Dereferences the optional, so expectedCount may reach only as far as the leading slots that
    // are filled. With "absent keys in slot 1" it is 1, and the empty entry is never touched.
    for (int i = 0; i < c.expectedCount; ++i) expected.push_back(*c.stored[i]);
    ExpectTable(aliases, expected);
    // Adding is open below ten aliases and maintenance from the first one on, so "ten complete"
    // and "empty store" are the rows where one of the two is off.
    EXPECT_EQ(aliases.AddEnabled(), c.expectedCount < 10);
    EXPECT_EQ(aliases.MenteEnabled(), c.expectedCount > 0);
  }
}

TEST(FolderAliasesLoad, AliasAfterAGapIsLostAtTheNextSave) {
  testsupport::MemorySettings settings;
  auto stored = Complete(4);
  stored[2] = Alias{u"two", u""};
  StoreSlots(settings, kAppCurrent, stored);
  core::SettingsStore store(settings);
  FolderAliases aliases;
  aliases.Load(store, kAppCurrent);
  // Save writes the slots past the end of the table as well. Slot 3, which still had a complete
  // alias in the settings, is overwritten with empty strings.
  ASSERT_TRUE(aliases.Save(store));

  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(settings.Get(kAppCurrent, NameKey(i)), stored[i]->name);
    EXPECT_EQ(settings.Get(kAppCurrent, DirKey(i)), stored[i]->dir);
  }
  for (int i = 2; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Compares with an empty string rather than with no value: the key has to exist and be empty,
    // so an absent key would fail here.
    EXPECT_EQ(settings.Get(kAppCurrent, NameKey(i)), std::u16string());
    EXPECT_EQ(settings.Get(kAppCurrent, DirKey(i)), std::u16string());
  }
}

TEST(FolderAliasesLoad, ReadsTheOlderLocationOnlyWhenThePaneProbeFindsData) {
  struct Case {
    const char* name;
    std::optional<std::u16string> oldProbe;
    std::u16string expectedFirst;
  };
  const Case cases[] = {
      {"no probe key in the older location", std::nullopt, u"current"},
      {"probe key holds -9999", u"-9999", u"current"},
      {"probe key holds a position", u"1500", u"old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MemorySettings settings;
    // Both locations hold aliases in every case, so the first name alone tells which one was read.
    StoreSlots(settings, kAppCurrent, {Alias{u"current", u"/cur"}});
    StoreSlots(settings, kAppOld, {Alias{u"old", u"/old"}, Alias{u"old2", u"/old2"}});
    if (c.oldProbe) settings.Put(kAppOld, u"InDir_Left", *c.oldProbe);
    core::SettingsStore store(settings);
    FolderAliases aliases;
    // FolderPaneApplication chooses the location from the probe key InDir_Left, and Load then
    // reads from that location.
    aliases.Load(store, core::FolderPaneApplication(store));
    EXPECT_EQ(aliases.Name(0), c.expectedFirst);

    // Whatever was read, the save goes to the current location.
    ASSERT_TRUE(aliases.Save(store));
    EXPECT_EQ(settings.Get(kAppCurrent, NameKey(0)), c.expectedFirst);
    // The older entry must outlive the save. In the last case "old" is therefore found in both
    // places afterwards.
    EXPECT_EQ(settings.Get(kAppOld, NameKey(0)), u"old");
  }
}

TEST(FolderAliasesAdd, RefusesDuplicatesExactlyAndOnlyWithTheMessage) {
  struct Case {
    const char* name;
    std::u16string answer;
    std::u16string dir;
    FolderAliases::AddResult expected;
    bool message;
  };
  const Case cases[] = {
      {"new name", u"work", u"/w", FolderAliases::AddResult::Added, false},
      {"name of the first alias", u"alias0", u"/other", FolderAliases::AddResult::Duplicate, true},
      {"name of the last alias", u"alias2", u"/other", FolderAliases::AddResult::Duplicate, true},
      {"same name in other letter case", u"ALIAS0", u"/other", FolderAliases::AddResult::Added, false},
      {"name with a trailing blank", u"alias0 ", u"/other", FolderAliases::AddResult::Added, false},
      {"same folder as an alias, other name", u"again", u"/data/f0", FolderAliases::AddResult::Added, false},
      {"empty answer (cancelled box)", u"", u"/w", FolderAliases::AddResult::NoName, false},
      {"no current folder", u"work", u"", FolderAliases::AddResult::NoFolder, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MemorySettings settings;
    StoreSlots(settings, kAppCurrent, Complete(3));
    core::SettingsStore store(settings);
    FolderAliases aliases;
    aliases.Load(store, kAppCurrent);
    // Taken before Add, so that a refused name can be shown to leave the table as it was, and an
    // accepted one to be appended at the end with the other rows unmoved.
    const auto before = TableOf(aliases);
    testsupport::RecordingUi ui;

    EXPECT_EQ(aliases.Add(c.answer, c.dir, ui), c.expected);

    if (c.message) {
      // Must be fatal, because the next line reads messages[0], which does not exist when no
      // message was shown.
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0], u"同一のフォルダエリアス名は追加できません");
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
    auto expected = before;
    if (c.expected == FolderAliases::AddResult::Added) expected.push_back({c.answer, c.dir});
    ExpectTable(aliases, expected);
  }
}

TEST(FolderAliasesAdd, TakesTenAndNoMore) {
  FolderAliases aliases;
  testsupport::RecordingUi ui;
  EXPECT_TRUE(aliases.AddEnabled());
  EXPECT_FALSE(aliases.MenteEnabled());
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Checked before each Add: with nine aliases in the table there is still room for the tenth.
    EXPECT_TRUE(aliases.AddEnabled());
    EXPECT_EQ(aliases.Add(u"n" + Digit(i), u"/d" + Digit(i), ui), FolderAliases::AddResult::Added);
    EXPECT_TRUE(aliases.MenteEnabled());
  }
  EXPECT_FALSE(aliases.AddEnabled());
  EXPECT_EQ(aliases.MenuCount(), 9);
  // Full comes before the duplicate test: no message for an eleventh that repeats a name.
  EXPECT_EQ(aliases.Add(u"n0", u"/x", ui), FolderAliases::AddResult::Full);
  // This name is not in the table, so the refusal can come from the limit alone.
  EXPECT_EQ(aliases.Add(u"eleven", u"/x", ui), FolderAliases::AddResult::Full);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(aliases.Count(), 10);

  // All ten survive a save and a load.
  testsupport::MemorySettings settings;
  core::SettingsStore store(settings);
  ASSERT_TRUE(aliases.Save(store));
  FolderAliases reloaded;
  reloaded.Load(store, kAppCurrent);
  ExpectTable(reloaded, TableOf(aliases));
}

TEST(FolderAliasesSave, AFailedWriteSkipsTheRest) {
  FolderAliases aliases;
  testsupport::RecordingUi ui;
  aliases.Add(u"a", u"/a", ui);
  aliases.Add(u"b", u"/b", ui);
  testsupport::MemorySettings settings;
  // Lets three writes through: name 0, folder 0 and name 1. The write of folder 1 is the first to
  // fail, which leaves slot 1 half stored.
  settings.failWritesAfter = 3;
  core::SettingsStore store(settings);
  EXPECT_FALSE(aliases.Save(store));
  EXPECT_EQ(settings.writes, 3);
  EXPECT_EQ(settings.Get(kAppCurrent, NameKey(1)), u"b");
  EXPECT_FALSE(settings.Get(kAppCurrent, DirKey(1)));
  // Slot 2 is not in use and would be cleared by a complete save. Its missing key shows that Save
  // gave up at the failure instead of trying the remaining slots.
  EXPECT_FALSE(settings.Get(kAppCurrent, NameKey(2)));
}

TEST(FolderAliasesAdd, PromptShowsTheFolderOnItsOwnLine) {
  const std::u16string folder = u"/home/user/photos/2024/summer";
  // The separator is a lone carriage return, without a line feed, and the folder follows in full.
  // Only the proposed name goes through ShortDispPath.
  EXPECT_EQ(FolderAliases::AddPrompt(folder), u"フォルダエリアス名を入力してください\r" + folder);
  EXPECT_EQ(FolderAliases::AddTitle(), u"フォルダエリアス名入力");
  EXPECT_EQ(FolderAliases::AddProposal(folder), names::ShortDispPath(folder));
}

TEST(FolderAliasesJump, GivesTheFolderOfASlotInUseOnly) {
  FolderAliases aliases;
  testsupport::RecordingUi ui;
  aliases.Add(u"a", u"/a", ui);
  aliases.Add(u"b", u"/gone/b", ui);
  // Index 2 is the first free slot and 9 the last one there is, while 10 and -1 lie outside the
  // table. All of them must give an empty string.
  const struct {
    int index;
    std::u16string expected;
  } cases[] = {{0, u"/a"}, {1, u"/gone/b"}, {2, u""}, {9, u""}, {10, u""}, {-1, u""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(aliases.JumpTarget(c.index), c.expected);
  }
}

// The data side of the maintenance dialog as its Part describes it: ten slots, a list built at activation up to
// the first incomplete slot, Get_Menu answering only inside the list.
class FakeMenuMente : public core::MenuMenteData {
public:
  // Fills the slot but leaves listCount alone, so new data stays invisible to Get_Menu until
  // Activate has run or a test sets the count itself.
  void Set_Menu(std::int16_t intIndex, const std::u16string& strName, const std::u16string& strDir) override {
    if (intIndex < 0 || intIndex > 9) return;
    names[intIndex] = strName;
    dirs[intIndex] = strDir;
  }
  // Clears both outputs outside the list, so a caller that reuses its strings in a loop cannot
  // take the previous slot's values for this one.
  void Get_Menu(std::int16_t intIndex, std::u16string& strName, std::u16string& strDir) override {
    if (intIndex >= 0 && intIndex <= 9 && intIndex < listCount) {
      strName = names[intIndex];
      strDir = dirs[intIndex];
    } else {
      strName.clear();
      strDir.clear();
    }
  }
  // Reports the highest index, so a list of three gives 2 and an empty one -1. A forced count is
  // returned as it stands, without taking one off.
  std::int16_t MenuCount() override { return static_cast<std::int16_t>(forcedCount ? *forcedCount : listCount - 1); }

  // Call it after HandTo and before TakeFrom. Without it listCount stays 0 and the dialog appears
  // to hold no aliases.
  void Activate() {
    listCount = 0;
    while (listCount < 10 && !names[listCount].empty() && !dirs[listCount].empty()) ++listCount;
  }
  // Exchanges names and folders together, so each pair stays intact. listCount needs no change as
  // long as both slots lie inside the list.
  void Swap(int a, int b) {
    std::swap(names[a], names[b]);
    std::swap(dirs[a], dirs[b]);
  }

  // Public, so that the edits in the tests can change single values directly, past the checks of
  // Set_Menu.
  std::u16string names[10];
  std::u16string dirs[10];
  int listCount = 0;
  std::optional<int> forcedCount;  // a dialog that reports a count of its own
};

// The names differ, so no Add is refused, and the aliases land in slots 0 to 2 in this order.
FolderAliases ThreeAliases() {
  FolderAliases aliases;
  testsupport::RecordingUi ui;
  aliases.Add(u"A", u"/a", ui);
  aliases.Add(u"B", u"/b", ui);
  aliases.Add(u"C", u"/c", ui);
  return aliases;
}

TEST(FolderAliasesMente, HandsInTheTableAndClearsEveryOtherSlot) {
  FakeMenuMente dialog;
  // Every slot starts with old data. Had they been empty, the test could not tell whether HandTo
  // clears slots 3 to 9 or merely skips them.
  for (int i = 0; i < 10; ++i) dialog.Set_Menu(static_cast<std::int16_t>(i), u"stale", u"/stale");
  ThreeAliases().HandTo(dialog);
  const std::u16string expectedNames[] = {u"A", u"B", u"C"};
  const std::u16string expectedDirs[] = {u"/a", u"/b", u"/c"};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dialog.names[i], i < 3 ? expectedNames[i] : u"");
    EXPECT_EQ(dialog.dirs[i], i < 3 ? expectedDirs[i] : u"");
  }
}

TEST(FolderAliasesMente, TakesBackWhatTheDialogHolds) {
  struct Case {
    const char* name;
    // Runs after Activate, on a list that is already built. An edit that changes the number of
    // entries therefore has to set listCount too.
    std::function<void(FakeMenuMente&)> edit;
    std::vector<Alias> expected;
  };
  const Case cases[] = {
      {"unchanged", [](FakeMenuMente&) {}, {{u"A", u"/a"}, {u"B", u"/b"}, {u"C", u"/c"}}},
      {"B moved up", [](FakeMenuMente& d) { d.Swap(0, 1); }, {{u"B", u"/b"}, {u"A", u"/a"}, {u"C", u"/c"}}},
      {"last deleted",
       [](FakeMenuMente& d) {
         d.names[2].clear();
         d.dirs[2].clear();
         d.listCount = 2;
       },
       {{u"A", u"/a"}, {u"B", u"/b"}}},
      {"all deleted",
       [](FakeMenuMente& d) {
         for (int i = 0; i < 10; ++i) d.Set_Menu(static_cast<std::int16_t>(i), u"", u"");
         d.listCount = 0;
       },
       {}},
      {"renamed", [](FakeMenuMente& d) { d.names[1] = u"b"; }, {{u"A", u"/a"}, {u"b", u"/b"}, {u"C", u"/c"}}},
      {"count beyond the list: entries without data end the table",
       [](FakeMenuMente& d) { d.forcedCount = 7; },
       {{u"A", u"/a"}, {u"B", u"/b"}, {u"C", u"/c"}}},
      {"count beyond ten is held to ten",
       [](FakeMenuMente& d) {
         // Fills all ten slots, so that the limit is what ends the table. With fewer entries the
         // first empty one would end it, as in the case before.
         for (int i = 0; i < 10; ++i) d.Set_Menu(static_cast<std::int16_t>(i), u"n" + Digit(i), u"/d" + Digit(i));
         d.listCount = 10;
         d.forcedCount = 31;
       },
       {{u"n0", u"/d0"},
        {u"n1", u"/d1"},
        {u"n2", u"/d2"},
        {u"n3", u"/d3"},
        {u"n4", u"/d4"},
        {u"n5", u"/d5"},
        {u"n6", u"/d6"},
        {u"n7", u"/d7"},
        {u"n8", u"/d8"},
        {u"n9", u"/d9"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FolderAliases aliases = ThreeAliases();
    FakeMenuMente dialog;
    aliases.HandTo(dialog);
    // The order matters: HandTo fills the slots, Activate counts them, the edit changes them, and
    // TakeFrom reads the result back.
    dialog.Activate();
    c.edit(dialog);
    aliases.TakeFrom(dialog);
    ExpectTable(aliases, c.expected);
    EXPECT_EQ(aliases.AddEnabled(), c.expected.size() < 10);
    EXPECT_EQ(aliases.MenteEnabled(), !c.expected.empty());
  }
}

TEST(FolderAliasesMente, AfterDeletingAllTheNextSaveEmptiesEveryKey) {
  testsupport::MemorySettings settings;
  StoreSlots(settings, kAppCurrent, Complete(5));
  core::SettingsStore store(settings);
  FolderAliases aliases;
  aliases.Load(store, kAppCurrent);
  FakeMenuMente dialog;
  aliases.HandTo(dialog);
  dialog.Activate();
  // Only the count is reset, and the arrays still hold the five aliases. TakeFrom has to go by
  // MenuCount, now -1, and by the empty answers of Get_Menu.
  dialog.listCount = 0;
  aliases.TakeFrom(dialog);
  ASSERT_TRUE(aliases.Save(store));
  // Runs over all ten slots although five were stored: slots 0 to 4 are emptied, and 5 to 9 get
  // empty keys they did not have before.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(settings.Get(kAppCurrent, NameKey(i)), std::u16string());
    EXPECT_EQ(settings.Get(kAppCurrent, DirKey(i)), std::u16string());
  }
}

}  // namespace
