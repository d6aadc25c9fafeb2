// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the settings store: value encodings, typed reads with their failure rule, writes and the probe.
#include "core/SettingsStore.h"

#include "tests/support/MemorySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using core::kAppCurrent;
using core::kAppOld;
using testsupport::MemorySettings;

// Checks how settings are turned into text and back, and how the store reads, writes and deletes
// them in a MemorySettings backend. The conversion tests run tables that pair a text with its
// value, where nullopt means the text does not convert. The store tests either put raw texts into
// the backend and read them typed, or write typed values and look at the stored text. Entries
// belong to an application, kAppCurrent or kAppOld, and the last test checks how the probe picks
// one of the two.
struct BoolCase {
  const char16_t* text;
  std::optional<bool> expected;
};

TEST(SettingsStoreValues, BoolFromTextTakesWordsAndNumbers) {
  // Words match in either case and with spaces around them, and a number is true unless it is
  // zero, so 0.5 is true. The whole text has to convert: "Tru" and "1x" give nothing. So do "nan"
  // and "inf", which C's strtod would accept as numbers.
  const BoolCase cases[] = {
      {u"True", true},        {u"False", false},      {u"true", true},       {u"FALSE", false},
      {u"-1", true},          {u"0", false},          {u"1", true},          {u"2", true},
      {u"0.0", false},        {u"0.5", true},         {u" True ", true},     {u"abc", std::nullopt},
      {u"", std::nullopt},    {u"Tru", std::nullopt}, {u"1x", std::nullopt}, {u"ｔｒｕｅ", std::nullopt},
      {u"nan", std::nullopt}, {u"inf", std::nullopt},
  };
  for (const auto& c : cases) {
    // The index is the distance from the start of the array, so c has to stay a reference; a copy
    // would have an unrelated address.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(core::BoolFromText(c.text), c.expected);
  }
}

// A value outside -32768 to 32767 is expected as nullopt, not clamped: 32768 does not become
// 32767.
struct IntCase {
  const char16_t* text;
  std::optional<std::int16_t> expected;
};

TEST(SettingsStoreValues, Int16FromTextKeepsToItsRange) {
  const IntCase cases[] = {
      {u"2", 2},
      {u"-1", -1},
      {u"32767", 32767},
      {u"-32768", -32768},
      {u"32768", std::nullopt},
      {u"-32769", std::nullopt},
      {u"99999999999", std::nullopt},
      {u"9", 9},  // a ConvMode is not range-checked here
      {u"+7", 7},
      {u"2.5", 2},  // halves to the even neighbour
      {u"3.5", 4},
      {u"abc", std::nullopt},
      {u"", std::nullopt},
      {u"12abc", std::nullopt},
      {u"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(core::Int16FromText(c.text), c.expected);
  }
}

// The text is used both ways: RealText must produce it and RealFromText must turn it back into the
// value.
struct RealCase {
  double value;
  const char16_t* text;
};

TEST(SettingsStoreValues, RealTextHasAFractionOnlyWhenThereIsOne) {
  // Negative zero is written as a plain 0; the way back still compares equal, because 0.0 == -0.0.
  // The eight digits of 12345678 must appear in full, without an exponent.
  const RealCase cases[] = {
      {1000, u"1000"}, {1234.5, u"1234.5"}, {-9999, u"-9999"},       {0, u"0"},
      {-0.0, u"0"},    {0.25, u"0.25"},     {12345678, u"12345678"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(core::RealText(c.value), c.text);
    const auto back = core::RealFromText(c.text);
    // Stops the test here, since the next line dereferences the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.value);
  }
  EXPECT_EQ(core::RealFromText(u"12.5twips"), std::nullopt);
  EXPECT_EQ(core::RealFromText(u""), std::nullopt);
  EXPECT_EQ(core::RealFromText(u"-"), std::nullopt);
  // Exponent notation is accepted on reading.
  EXPECT_EQ(core::RealFromText(u"1e3"), 1000.0);
}

TEST(SettingsStoreValues, BoolTextIsTheWord) {
  EXPECT_EQ(core::BoolText(true), u"True");
  EXPECT_EQ(core::BoolText(false), u"False");
}

// A read has three results: the stored value, the default when the key is absent, and nullopt when
// a text is there but does not convert. The default therefore never hides a damaged value.
TEST(SettingsStore, ReadsGiveTheDefaultWhenAbsentAndNothingWhenTheTextDoesNotConvert) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  backend.Put(kAppCurrent, u"Flag", u"abc");
  // A valid number, but above the 16-bit limit of 32767.
  backend.Put(kAppCurrent, u"Size", u"70000");
  backend.Put(kAppCurrent, u"Left", u"1234.5");
  backend.Put(kAppCurrent, u"Empty", u"");

  EXPECT_EQ(store.ReadBool(kAppCurrent, u"Missing", true), true);
  EXPECT_EQ(store.ReadInt16(kAppCurrent, u"Missing", 10), 10);
  EXPECT_EQ(store.ReadReal(kAppCurrent, u"Missing", -9999), -9999.0);
  EXPECT_EQ(store.ReadText(kAppCurrent, u"Missing", u"*.*"), u"*.*");

  EXPECT_EQ(store.ReadBool(kAppCurrent, u"Flag", true), std::nullopt);
  EXPECT_EQ(store.ReadInt16(kAppCurrent, u"Size", 10), std::nullopt);
  EXPECT_EQ(store.ReadReal(kAppCurrent, u"Left", 0), 1234.5);
  // An empty text is a valid value, not an absent key.
  EXPECT_EQ(store.ReadText(kAppCurrent, u"Empty", u"*.*"), u"");
  // The key belongs to one application: the other one does not see it.
  EXPECT_EQ(store.ReadReal(kAppOld, u"Left", 7), 7.0);
}

TEST(SettingsStore, WritesGoToTheCurrentApplicationAndRoundTrip) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  EXPECT_TRUE(store.WriteBool(u"Auto", true));
  EXPECT_TRUE(store.WriteInt16(u"AutoExe", -32768));
  EXPECT_TRUE(store.WriteReal(u"Main_Left", 1000));
  EXPECT_TRUE(store.WriteReal(u"Main_Top", 1234.5));
  // The blanks at both ends, the separators, the backslash and the line break must all come back
  // unchanged.
  EXPECT_TRUE(store.WriteText(u"Filter", u" a=b;#\\ 日本\r\n "));

  EXPECT_EQ(backend.Get(kAppCurrent, u"Auto"), u"True");
  EXPECT_EQ(backend.Get(kAppCurrent, u"AutoExe"), u"-32768");
  EXPECT_EQ(backend.Get(kAppCurrent, u"Main_Left"), u"1000");
  EXPECT_EQ(backend.Get(kAppCurrent, u"Main_Top"), u"1234.5");
  // The write calls take no application, so this checks that the older one stays untouched.
  EXPECT_EQ(backend.Get(kAppOld, u"Auto"), std::nullopt);

  EXPECT_EQ(store.ReadBool(kAppCurrent, u"Auto", false), true);
  EXPECT_EQ(store.ReadInt16(kAppCurrent, u"AutoExe", 0), -32768);
  EXPECT_EQ(store.ReadReal(kAppCurrent, u"Main_Top", 0), 1234.5);
  EXPECT_EQ(store.ReadText(kAppCurrent, u"Filter", u""), u" a=b;#\\ 日本\r\n ");

  // The limit is set to the number of writes already made, so the very next one fails and the
  // store has to report it.
  backend.failWritesAfter = backend.writes;
  EXPECT_FALSE(store.WriteText(u"Filter", u"x"));
}

TEST(SettingsStore, DeletesASectionOrAWholeApplication) {
  MemorySettings backend;
  core::SettingsStore store(backend);
  backend.Put(kAppCurrent, u"Auto", u"True");
  // Put takes no section, so entries in another section go straight into the map, keyed by
  // application, section and key.
  backend.values[{kAppCurrent, u"Other", u"Key"}] = u"kept";
  backend.Put(kAppOld, u"Auto", u"True");
  backend.values[{kAppOld, u"Other", u"Key"}] = u"gone";

  store.DeleteSection(kAppCurrent);
  EXPECT_EQ(backend.Get(kAppCurrent, u"Auto"), std::nullopt);
  // Deleting the section leaves the application's other section in place, while DeleteApplication
  // below removes both.
  EXPECT_EQ(backend.values.count({kAppCurrent, u"Other", u"Key"}), 1u);

  store.DeleteApplication(kAppOld);
  EXPECT_EQ(backend.Get(kAppOld, u"Auto"), std::nullopt);
  EXPECT_EQ(backend.values.count({kAppOld, u"Other", u"Key"}), 0u);
}

struct ProbeCase {
  const char* name;
  std::optional<std::u16string> stored;  // the probe key's text under "Morvane2"
  bool old;                              // the older location is chosen
};

// The stored text is compared as a number, so "-9999.0" counts as -9999 too. Text that is no
// number, or empty, leaves the choice with the current application.
TEST(SettingsStore, ProbeChoosesTheOlderLocationOnlyWhenItsKeyHoldsANumberOtherThanMinus9999) {
  const ProbeCase cases[] = {
      {"absent", std::nullopt, false}, {"-9999", u"-9999", false}, {"-9999.0", u"-9999.0", false},
      {"a position", u"1500", true},   {"zero", u"0", true},       {"not a number", u"left", false},
      {"empty", u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettings backend;
    core::SettingsStore store(backend);
    // The current application holds a position in every case, so a stored 1500 in the older one
    // wins even against an existing current value.
    backend.Put(kAppCurrent, u"Main_Left", u"200");
    if (c.stored) backend.Put(kAppOld, u"Main_Left", *c.stored);
    EXPECT_EQ(store.ProbeApplication(u"Main_Left"), c.old ? kAppOld : kAppCurrent);
  }
}

}  // namespace
