// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of OptionLoad and OptionSave: defaults, round trip, the older location and failing values.
#include "core/Options.h"

#include "core/SettingsStore.h"
#include "tests/support/MemorySettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using core::kAppCurrent;
using core::kAppOld;
using testsupport::MemorySettings;

// Remembers the order of the writes and deletions.
class OrderedSettings : public MemorySettings {
public:
  // The key is recorded before the base class is asked, so the list holds attempts, a refused
  // write included. Application, section and value are left out of the record; a test that cares
  // where a value went has to ask the store itself.
  bool Write(const std::u16string& application, const std::u16string& section, const std::u16string& key,
             const std::u16string& value) override {
    calls.push_back(u"write " + key);
    return MemorySettings::Write(application, section, key, value);
  }
  // Goes into the same list as the writes, which is what lets a test see a deletion's place among
  // them.
  bool DeleteApplication(const std::u16string& application) override {
    calls.push_back(u"delete " + application);
    return MemorySettings::DeleteApplication(application);
  }
  std::vector<std::u16string> calls;
};

// Compares field by field with EXPECT, so one mismatch does not hide the next. A field added to
// Options has to be added here and in Changed() too, or the round trip passes without looking at
// it.
void ExpectEqual(const core::Options& a, const core::Options& b) {
  EXPECT_EQ(a.Auto, b.Auto);
  EXPECT_EQ(a.AutoExe, b.AutoExe);
  EXPECT_EQ(a.AutoLog, b.AutoLog);
  EXPECT_EQ(a.Resize, b.Resize);
  EXPECT_EQ(a.Tip, b.Tip);
  EXPECT_EQ(a.Hira, b.Hira);
  EXPECT_EQ(a.DblExp, b.DblExp);
  EXPECT_EQ(a.Filter, b.Filter);
  EXPECT_EQ(a.Font_Name, b.Font_Name);
  EXPECT_EQ(a.Font_Size, b.Font_Size);
  EXPECT_EQ(a.Font_Bold, b.Font_Bold);
  EXPECT_EQ(a.Font_Italic, b.Font_Italic);
}

// Values picked to stand apart from the defaults: AutoExe is 5 against 2, Filter "*.txt" against
// "*.*". A load that fell back to a default would therefore show up in the comparison.
core::Options Changed() {
  core::Options o;
  o.Auto = true;
  o.AutoExe = 5;
  o.AutoLog = false;
  o.Resize = false;
  o.Tip = false;
  o.Hira = false;
  o.DblExp = false;
  o.Filter = u"*.txt";
  o.Font_Name = u"IPAゴシック";
  o.Font_Size = 12;
  o.Font_Bold = true;
  o.Font_Italic = true;
  return o;
}

TEST(Options, AnEmptyStoreGivesTheDefaults) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  core::Options options;
  core::OptionLoad(store, options);
  ExpectEqual(options, core::DefaultOptions());
  EXPECT_EQ(options.AutoExe, 2);
  EXPECT_EQ(options.Font_Name, u"ＭＳ 明朝");
  EXPECT_EQ(options.Filter, u"*.*");
  // Loading fills in absent keys in memory only; the defaults are not written back to the store.
  EXPECT_TRUE(backend.values.empty());
}

TEST(Options, SaveThenLoadRoundTripsEveryField) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  core::OptionSave(store, Changed());
  // Version is written by the save itself and has no field in Options, so only this line checks
  // it. The next ones pin the stored text: a boolean as "True", a number as decimal digits.
  EXPECT_EQ(backend.Get(kAppCurrent, u"Version"), u"1.02");
  EXPECT_EQ(backend.Get(kAppCurrent, u"Auto"), u"True");
  EXPECT_EQ(backend.Get(kAppCurrent, u"AutoExe"), u"5");
  EXPECT_EQ(backend.Get(kAppCurrent, u"Font_Size"), u"12");
  core::Options loaded;
  core::OptionLoad(store, loaded);
  ExpectEqual(loaded, Changed());
}

TEST(Options, SaveWritesInOrderThenDeletesTheOlderLocation) {
  OrderedSettings backend;
  core::SettingsStore store(backend);
  // Put leaves no entry in calls, so the expected list starts with the save's first write.
  backend.Put(kAppOld, u"Version", u"1.01");
  core::OptionSave(store, core::DefaultOptions());
  const std::vector<std::u16string> expected = {
      u"write Version",   u"write Auto",      u"write AutoExe",     u"write AutoLog",   u"write Resize",
      u"write Tip",       u"write Hira",      u"write DblExp",      u"write Filter",    u"write Font_Name",
      u"write Font_Size", u"write Font_Bold", u"write Font_Italic", u"delete Morvane2",
  };
  // Comparing the whole list also catches an extra or repeated call. With the deletion last, the
  // older values stay in place until all thirteen writes have been tried.
  EXPECT_EQ(backend.calls, expected);
  EXPECT_EQ(backend.Get(kAppOld, u"Version"), std::nullopt);
}

TEST(Options, FailedWritesAreSkippedAndTheDeletionStillMade) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  backend.Put(kAppOld, u"Version", u"1.01");
  backend.failWritesAfter = 3;  // Version, Auto, AutoExe reach the store
  core::OptionSave(store, Changed());
  EXPECT_EQ(backend.Get(kAppCurrent, u"AutoExe"), u"5");
  // AutoLog is the fourth write, the first one refused. The save carries on regardless, and the
  // deletion does not depend on the writes having succeeded.
  EXPECT_EQ(backend.Get(kAppCurrent, u"AutoLog"), std::nullopt);
  EXPECT_EQ(backend.Get(kAppOld, u"Version"), std::nullopt);
}

TEST(Options, AStoreWithOnlyTheOlderLocationIsCarriedOverOnce) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  backend.Put(kAppOld, u"Version", u"1.01");
  backend.Put(kAppOld, u"AutoExe", u"4");
  backend.Put(kAppOld, u"Filter", u"*.doc");
  backend.Put(kAppOld, u"Main_Left", u"300");
  backend.Put(kAppCurrent, u"AutoExe", u"0");  // not read while the older location holds data

  core::Options options;
  core::OptionLoad(store, options);
  EXPECT_EQ(options.AutoExe, 4);
  EXPECT_EQ(options.Filter, u"*.doc");
  EXPECT_TRUE(options.Hira);  // absent there too: the default

  core::OptionSave(store, options);
  EXPECT_EQ(backend.Get(kAppCurrent, u"AutoExe"), u"4");
  EXPECT_EQ(backend.Get(kAppCurrent, u"Filter"), u"*.doc");
  // The application is the first part of the store's key. Nothing may remain under the older one,
  // not even Main_Left, which is no option.
  for (const auto& [key, value] : backend.values) EXPECT_NE(std::get<0>(key), kAppOld);

  // With the older location gone, this load can only read what the save wrote to the current one.
  core::Options again;
  core::OptionLoad(store, again);
  ExpectEqual(again, options);
}

struct ProbeCase {
  const char* name;
  // No value means the key is never put into the store, which is a different case from the text
  // "0.00".
  std::optional<std::u16string> oldVersion;
  bool fromOld;
};

TEST(Options, TheVersionProbeDecidesWhereTheOptionsComeFrom) {
  const ProbeCase cases[] = {
      {"no older location", std::nullopt, false},
      {"older location says 0.00", u"0.00", false},
      {"older location holds a version", u"1.01", true},
      {"any other text counts as data", u"abc", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettings backend;
    core::SettingsStore store(backend);
    // Both locations hold an AutoExe in each case, 6 in the older and 3 in the current, so the
    // number loaded tells which was read and Version alone makes the difference.
    backend.Put(kAppOld, u"AutoExe", u"6");
    backend.Put(kAppCurrent, u"AutoExe", u"3");
    if (c.oldVersion) backend.Put(kAppOld, u"Version", *c.oldVersion);
    core::Options options;
    core::OptionLoad(store, options);
    EXPECT_EQ(options.AutoExe, c.fromOld ? 6 : 3);
  }
}

TEST(Options, VersionInTheOlderLocationDoesNotDecideForAWindow) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  backend.Put(kAppOld, u"Version", u"1.01");
  backend.Put(kAppCurrent, u"Main_Left", u"500");
  // The probe goes by the key it is given: Main_Left is absent from the older location, so the
  // Version there has no say.
  EXPECT_EQ(store.ProbeApplication(u"Main_Left"), kAppCurrent);
}

TEST(Options, AValueThatDoesNotConvertKeepsTheEarlierValueAndTheOthersAreStillRead) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  backend.Put(kAppCurrent, u"Auto", u"abc");
  // Numeric text, yet refused just like "abc": AutoExe ends as the 0 it held before, not as the
  // default 2. Only an absent key, such as Tip or Filter here, gets its default.
  backend.Put(kAppCurrent, u"AutoExe", u"40000");
  // Numbers are accepted for a boolean: -1 reads as true and 0 as false.
  backend.Put(kAppCurrent, u"Hira", u"-1");
  backend.Put(kAppCurrent, u"DblExp", u"0");
  backend.Put(kAppCurrent, u"Font_Size", u"big");
  backend.Put(kAppCurrent, u"AutoLog", u"False");

  core::Options fresh;  // at start-up: all false, 0 or empty
  core::OptionLoad(store, fresh);
  EXPECT_FALSE(fresh.Auto);
  EXPECT_EQ(fresh.AutoExe, 0);
  EXPECT_EQ(fresh.Font_Size, 0);
  EXPECT_TRUE(fresh.Hira);
  EXPECT_FALSE(fresh.DblExp);
  EXPECT_FALSE(fresh.AutoLog);
  EXPECT_TRUE(fresh.Tip);
  EXPECT_EQ(fresh.Filter, u"*.*");

  // The same store loaded over other values: 5 and 12 survive, so what is kept is whatever the
  // caller passed in, not a fixed zero.
  core::Options earlier = Changed();
  core::OptionLoad(store, earlier);
  EXPECT_TRUE(earlier.Auto);
  EXPECT_EQ(earlier.AutoExe, 5);
  EXPECT_EQ(earlier.Font_Size, 12);
}

// Loading does not check the number against the known modes, so code that uses AutoExe has to cope
// with a value such as 9.
TEST(Options, AnAutoExeOutsideTheModesIsAccepted) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  backend.Put(kAppCurrent, u"AutoExe", u"9");
  core::Options options;
  core::OptionLoad(store, options);
  EXPECT_EQ(options.AutoExe, 9);
}

}  // namespace
