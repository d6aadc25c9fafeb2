// SPDX-License-Identifier: GPL-3.0-or-later
// The two message tables checked against a hand-kept list of every id and text, over the whole id range.
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "core/res/resOwn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks two lookup functions, which turn a 16-bit id into a text, against the rows pulled in from
// res_fixture.inc. Lookup picks the function by Table value; FixtureTexts and TableTexts bring
// list and table into the same form, a map from id to text, so that tests can compare them.
// Further tests cover the two language columns, the texts of resOwn and the language chosen from a
// locale name. Calls without a language follow the setting made by core::SetTextLanguage, which
// outlives a test, so the tests that change it set it back to Japanese.
enum class Table { Morvane, All };

struct FixtureRow {
  Table table;
  std::vector<std::int16_t> ids;  // ids listed together share the text
  std::u16string text;
};

// The list is built at the first call and then shared by reference. The included file supplies the
// elements of the initializer, so it may hold nothing but rows that fit FixtureRow.
const std::vector<FixtureRow>& Fixture() {
  static const std::vector<FixtureRow> rows = {
#include "res_fixture.inc"
  };
  return rows;
}

std::u16string Lookup(Table table, std::int16_t id) {
  return table == Table::Morvane ? resMorvane::ResText(id) : resAll::ResText(id);
}

const char* TableName(Table table) { return table == Table::Morvane ? "resMorvane" : "resAll"; }

std::map<std::int16_t, std::u16string> FixtureTexts(Table table) {
  std::map<std::int16_t, std::u16string> texts;
  for (const FixtureRow& row : Fixture()) {
    if (row.table != table) continue;
    // An id listed twice for one table would overwrite its earlier entry and count once in the
    // size that TablesHoldExactlyTheListedIds checks.
    for (const std::int16_t id : row.ids) texts[id] = row.text;
  }
  return texts;
}

// Every id of the 16-bit range that gives a text, walked through the table itself.
std::map<std::int16_t, std::u16string> TableTexts(Table table) {
  std::map<std::int16_t, std::u16string> texts;
  // The counter is an int because an int16_t cannot pass 32767: the condition would hold for each
  // of its values and the loop would not end.
  for (int id = std::numeric_limits<std::int16_t>::min(); id <= std::numeric_limits<std::int16_t>::max(); ++id) {
    std::u16string text = Lookup(table, static_cast<std::int16_t>(id));
    // An empty text stands for an id the table does not hold, so such ids stay out of the map.
    if (!text.empty()) texts[static_cast<std::int16_t>(id)] = std::move(text);
  }
  return texts;
}

// Encodes each 16-bit unit by itself, in one to three bytes, for use in failure messages. あ
// (U+3042) gives E3 81 82: 0x3042 >> 12 is 3, the middle six bits are 1 and the last six are 2.
std::string Utf8(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

TEST(ResText, EveryListedIdGivesItsText) {
  for (const FixtureRow& row : Fixture()) {
    for (const std::int16_t id : row.ids) {
      SCOPED_TRACE(std::string(TableName(row.table)) + " " + std::to_string(id) + " " + Utf8(row.text));
      EXPECT_EQ(Lookup(row.table, id), row.text);
    }
  }
}

// The whole 16-bit range: exactly the listed ids give a text, and the sizes are those of the two tables.
TEST(ResText, TablesHoldExactlyTheListedIds) {
  struct Expected {
    Table table;
    std::size_t ids;
    std::size_t texts;
  };
  // There are fewer texts than ids, 70 for 75 and 52 for 54, because some ids share a text.
  for (const Expected& expected : {Expected{Table::Morvane, 75, 70}, Expected{Table::All, 54, 52}}) {
    SCOPED_TRACE(TableName(expected.table));
    const std::map<std::int16_t, std::u16string> fromTable = TableTexts(expected.table);
    const std::map<std::int16_t, std::u16string> listed = FixtureTexts(expected.table);
    for (const auto& [id, text] : fromTable) {
      EXPECT_TRUE(listed.count(id)) << "id " << id << " gives " << Utf8(text) << " but is not listed";
    }
    // The loop above shows that the table's ids are a subset of the listed ones; with both sizes
    // equal to the same number, the two sets of ids are the same.
    EXPECT_EQ(fromTable.size(), expected.ids);
    EXPECT_EQ(listed.size(), expected.ids);

    std::set<std::u16string> distinct;
    for (const auto& entry : fromTable) distinct.insert(entry.second);
    EXPECT_EQ(distinct.size(), expected.texts);
  }
}

TEST(ResText, UnheldIdsGiveTheEmptyString) {
  const struct {
    Table table;
    std::int16_t id;
  } cases[] = {
      {Table::Morvane, 0}, {Table::Morvane, 3004},  {Table::Morvane, -1},
      {Table::Morvane, 9}, {Table::Morvane, 20006}, {Table::Morvane, std::numeric_limits<std::int16_t>::min()},
      {Table::All, 0},     {Table::All, 109},       {Table::All, 7001},
      {Table::All, 11100}, {Table::All, -5},        {Table::All, std::numeric_limits<std::int16_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(TableName(c.table)) + " " + std::to_string(c.id));
    EXPECT_EQ(Lookup(c.table, c.id), u"");
  }
}

// The ids held by both tables name different texts: a caller always names its table.
TEST(ResText, TheTwoIdSpacesAreSeparate) {
  const std::map<std::int16_t, std::u16string> morvane = TableTexts(Table::Morvane);
  const std::map<std::int16_t, std::u16string> all = TableTexts(Table::All);
  std::set<std::int16_t> shared;
  for (const auto& entry : morvane) {
    if (all.count(entry.first)) shared.insert(entry.first);
  }
  EXPECT_EQ(shared, (std::set<std::int16_t>{10, 11, 20, 8042, 8043, 8056, 8060, 8061}));
  for (const std::int16_t id : shared) {
    SCOPED_TRACE(id);
    EXPECT_NE(morvane.at(id), all.at(id));
  }
  EXPECT_EQ(resMorvane::ResText(10), u"大文字");
  EXPECT_EQ(resAll::ResText(10), u"実行中に中断します");
  EXPECT_EQ(resAll::ResText(8043), u"ｷｬﾝｾﾙ");
  EXPECT_EQ(resMorvane::ResText(8043).substr(0, 9), u"全角・半角変換時、");
}

// The character classes that look alike on screen, spelled out by code point.
TEST(ResText, CharacterWidthsAreExact) {
  auto allIn = [](const std::u16string& text, char16_t first, char16_t last) {
    // Without this an empty text would pass, as the loop finds no character to object to.
    if (text.empty()) return false;
    for (const char16_t c : text) {
      if (c < first || c > last) return false;
    }
    return true;
  };
  for (std::int16_t id = 20000; id <= 20005; ++id) {
    SCOPED_TRACE(id);
    const std::u16string text = resMorvane::ResText(id);
    // ASSERT ends the test here on a shorter text, before text[0] and text[1] are read.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[0], u'\u3000');
    EXPECT_NE(text[1], u'\u3000');
  }
  EXPECT_NE(resMorvane::ResText(2200).find(u"\u5024\u3000*.*\uFF09"), std::u16string::npos);

  // 8051, 8053 and 8054 repeat 11, 13 and 14 in full-width characters: U+FF2C U+FF26 U+FF2E are
  // the wide forms of L, F and N, and a comparison takes the two for different texts.
  EXPECT_EQ(resMorvane::ResText(11), u"LFN\u9664");
  EXPECT_EQ(resMorvane::ResText(8051), u"\uFF2C\uFF26\uFF2E\u9664");
  EXPECT_EQ(resMorvane::ResText(13), u"SFN");
  EXPECT_EQ(resMorvane::ResText(8053), u"\uFF33\uFF26\uFF2E");
  EXPECT_EQ(resMorvane::ResText(14), u"8+3");
  EXPECT_EQ(resMorvane::ResText(8054), u"\uFF18\uFF0B\uFF13");
  // U+FF61 to U+FF9F holds the half-width katakana and their punctuation, U+FF01 to U+FF5E the
  // full-width forms of ASCII ! to ~.
  EXPECT_TRUE(allIn(resAll::ResText(5), u'\uFF61', u'\uFF9F'));
  EXPECT_TRUE(allIn(resAll::ResText(8058).substr(0, 7), u'\uFF01', u'\uFF5E'));
  EXPECT_TRUE(allIn(resMorvane::ResText(9007).substr(0, 7), u'\uFF01', u'\uFF5E'));
  EXPECT_EQ(resMorvane::ResText(9999), u"Morvane2 for Win32");
  EXPECT_NE(resAll::ResText(101).find(u" [\\] "), std::u16string::npos);  // one plain backslash
}

// Every text of a Japanese column has its English counterpart, so that no English user meets Japanese; the
// Japanese column is what the tables answer unless start-up chose English.
TEST(MessageTables, EveryJapaneseTextHasAnEnglishOne) {
  for (int value = std::numeric_limits<std::int16_t>::min(); value <= std::numeric_limits<std::int16_t>::max();
       ++value) {
    const auto id = static_cast<std::int16_t>(value);
    // Only emptiness is compared: an id that neither column holds passes, an id held by just one
    // of them fails.
    EXPECT_EQ(resMorvane::JapaneseText(id).empty(), resMorvane::EnglishText(id).empty()) << "resMorvane " << id;
    EXPECT_EQ(resAll::JapaneseText(id).empty(), resAll::EnglishText(id).empty()) << "resAll " << id;
    EXPECT_EQ(resMorvane::ResText(id), resMorvane::JapaneseText(id));
    EXPECT_EQ(resMorvane::ResText(id, core::Language::English), resMorvane::EnglishText(id));
  }
}

TEST(MessageTables, TheChosenLanguageAnswers) {
  EXPECT_EQ(resMorvane::ResText(resMorvane::id::kExeCaption), u"大文字");
  core::SetTextLanguage(core::Language::English);
  EXPECT_EQ(resMorvane::ResText(resMorvane::id::kExeCaption), u"Upper");
  EXPECT_EQ(resAll::ResText(resAll::id::kRunFinished), u"All done");
  // Back to Japanese before the test ends, because other tests call ResText without a language.
  // The EXPECT checks above do not leave the function on failure, so this line is still reached.
  core::SetTextLanguage(core::Language::Japanese);
  EXPECT_EQ(resAll::ResText(resAll::id::kRunFinished), u"全て終了しました");
}

// The program's own texts (undo, the journal's messages) in both languages, Japanese unless start-up chose English.
TEST(OwnTexts, EveryTextInBothLanguages) {
  for (int i = 0; i < static_cast<int>(resOwn::Id::Count); ++i) {
    SCOPED_TRACE(i);
    const auto id = static_cast<resOwn::Id>(i);
    EXPECT_FALSE(resOwn::ResText(id, core::Language::Japanese).empty());
    EXPECT_FALSE(resOwn::ResText(id, core::Language::English).empty());
    EXPECT_NE(resOwn::ResText(id, core::Language::Japanese), resOwn::ResText(id, core::Language::English));
    EXPECT_EQ(resOwn::ResText(id), resOwn::ResText(id, core::Language::Japanese));
  }
  EXPECT_EQ(resOwn::ResText(resOwn::Id::UndoQuestion, u"3"), u"直前の変換（3件）を元に戻しますか？");
  core::SetTextLanguage(core::Language::English);
  EXPECT_EQ(resOwn::ResText(resOwn::Id::UndoQuestion, u"3"), u"Undo the last run (3 files)?");
  core::SetTextLanguage(core::Language::Japanese);
}

TEST(Language, ChosenFromTheLocaleName) {
  using core::Language;
  // texts and cli differ where the locale names no language, as with C and POSIX: Japanese texts
  // but an English cli. The jam row shows that a locale must do more than start with ja to count
  // as Japanese.
  const struct {
    const char* locale;
    Language texts, cli;
  } cases[] = {
      {"ja_JP.UTF-8", Language::Japanese, Language::Japanese},
      {"ja", Language::Japanese, Language::Japanese},
      {"ja_JP.eucJP@x", Language::Japanese, Language::Japanese},
      {"", Language::Japanese, Language::English},
      {"C", Language::Japanese, Language::English},
      {"C.UTF-8", Language::Japanese, Language::English},
      {"POSIX", Language::Japanese, Language::English},
      {"en_US.UTF-8", Language::English, Language::English},
      {"de_DE", Language::English, Language::English},
      {"jam", Language::English, Language::English},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const core::LanguageChoice choice = core::ChooseLanguage(c.locale);
    EXPECT_EQ(choice.texts, c.texts);
    EXPECT_EQ(choice.cli, c.cli);
  }
}

}  // namespace
