// SPDX-License-Identifier: GPL-3.0-or-later
// Full-width conversion: every row of the mapping, the voiced-mark merges, what stays, and whole paths.
#include "names/Zenkaku.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using names::PathStyle;
using names::ZenkakuChar;
using names::ZenkakuName;
using names::ZenkakuString;

// One table entry shared by both tables below. The name labels a failure through SCOPED_TRACE or
// the EXPECT message. How half and full line up depends on the table: SingleRows() pairs half[i]
// with full[i], MergedRows() spends two units of half on each unit of full. The indexing works
// because each listed character is a single UTF-16 unit.
struct Row {
  const char* name;
  std::u16string half;
  std::u16string full;
};

// One row per line of the mapping; rows of several characters pair them up in order.
const std::vector<Row>& SingleRows() {
  // Built on the first call and kept until the program ends, so callers may hold references or
  // pointers to it across the whole run.
  static const std::vector<Row> rows = {
      {"digits", u"0123456789", u"０１２３４５６７８９"},
      {"small letters", u"abcdefghijklmnopqrstuvwxyz", u"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"},
      {"capital letters", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"},
      {"full stop", u".", u"\uFF0E"},
      {"exclamation mark", u"!", u"\uFF01"},
      {"number sign", u"#", u"\uFF03"},
      {"dollar sign", u"$", u"\uFF04"},
      {"ampersand", u"&", u"\uFF06"},
      {"apostrophe", u"'", u"\u2019"},
      {"left parenthesis", u"(", u"\uFF08"},
      {"right parenthesis", u")", u"\uFF09"},
      {"plus sign", u"+", u"\uFF0B"},
      {"comma", u",", u"\uFF0C"},
      {"hyphen-minus", u"-", u"\uFF0D"},
      {"equals sign", u"=", u"\uFF1D"},
      {"left bracket", u"[", u"\uFF3B"},
      {"right bracket", u"]", u"\uFF3D"},
      {"circumflex", u"^", u"\uFF3E"},
      {"low line", u"_", u"\uFF3F"},
      {"grave accent", u"`", u"\uFF40"},
      {"left brace", u"{", u"\uFF5B"},
      {"right brace", u"}", u"\uFF5D"},
      {"tilde", u"~", u"\uFFE3"},
      {"blank", u" ", u"\u3000"},
      {"half-width full stop", u"\uFF61", u"\u3002"},
      {"half-width left corner bracket", u"\uFF62", u"\u300C"},
      {"half-width right corner bracket", u"\uFF63", u"\u300D"},
      {"half-width comma", u"\uFF64", u"\u3001"},
      {"wo", u"ｦ", u"ヲ"},
      {"small a row", u"ｧｨｩｪｫ", u"ァィゥェォ"},
      {"small ya row and tsu", u"ｬｭｮｯ", u"ャュョッ"},
      {"prolonged sound mark", u"\uFF70", u"\u30FC"},
      {"a row", u"ｱｲｳｴｵ", u"アイウエオ"},
      {"ka row", u"ｶｷｸｹｺ", u"カキクケコ"},
      {"sa row", u"ｻｼｽｾｿ", u"サシスセソ"},
      {"ta row", u"ﾀﾁﾂﾃﾄ", u"タチツテト"},
      {"na row", u"ﾅﾆﾇﾈﾉ", u"ナニヌネノ"},
      {"ha row", u"ﾊﾋﾌﾍﾎ", u"ハヒフヘホ"},
      {"ma row", u"ﾏﾐﾑﾒﾓ", u"マミムメモ"},
      {"ya row", u"ﾔﾕﾖ", u"ヤユヨ"},
      {"ra row", u"ﾗﾘﾙﾚﾛ", u"ラリルレロ"},
      {"wa", u"ﾜ", u"ワ"},
      {"n", u"ﾝ", u"ン"},
      {"lone voiced mark", u"\uFF9E", u"\u309B"},
      {"lone semi-voiced mark", u"\uFF9F", u"\u309C"},
  };
  return rows;
}

// Pairs of a half-width kana and a mark that merge into one character.
const std::vector<Row>& MergedRows() {
  // Each half-width kana here is followed by its own mark as a separate unit, so the ga row has
  // ten units in half and five in full. A new row must keep that two-to-one ratio, which
  // MergedMap() checks.
  static const std::vector<Row> rows = {
      {"vu", u"ｳﾞ", u"ヴ"},
      {"ga row", u"ｶﾞｷﾞｸﾞｹﾞｺﾞ", u"ガギグゲゴ"},
      {"za row", u"ｻﾞｼﾞｽﾞｾﾞｿﾞ", u"ザジズゼゾ"},
      {"da row", u"ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", u"ダヂヅデド"},
      {"ba row", u"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", u"バビブベボ"},
      {"pa row", u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", u"パピプペポ"},
  };
  return rows;
}

// Flattens the table to one entry per character, so the digits row yields ten entries from 0 to ０
// up to 9 to ９. A length mismatch is reported with EXPECT_EQ because gtest's ASSERT macros need a
// function returning void. The loop then stops at the shorter side, so a faulty row cannot index
// past either string.
std::map<char16_t, char16_t> SingleMap() {
  std::map<char16_t, char16_t> map;
  for (const Row& row : SingleRows()) {
    EXPECT_EQ(row.half.size(), row.full.size()) << row.name;
    for (std::size_t i = 0; i < row.half.size() && i < row.full.size(); ++i) map[row.half[i]] = row.full[i];
  }
  return map;
}

// Keys are kana and mark together. In the ga row, i = 1 reads half[2] and half[3], ｷ and ﾞ, and
// stores ギ for that pair. A pair absent from the map is one that must not merge.
std::map<std::pair<char16_t, char16_t>, char16_t> MergedMap() {
  std::map<std::pair<char16_t, char16_t>, char16_t> map;
  for (const Row& row : MergedRows()) {
    EXPECT_EQ(row.half.size(), 2 * row.full.size()) << row.name;
    for (std::size_t i = 0; i < row.full.size(); ++i) map[{row.half[2 * i], row.half[2 * i + 1]}] = row.full[i];
  }
  return map;
}

TEST(ZenkakuString, EveryRowOfTheMapping) {
  // Pointers to the two static tables let one loop cover both without copying rows. Each row is
  // converted in one call, so neighbouring characters are seen together: ｶｷｸ must stay three
  // characters, while ｶﾞｷﾞ must become two.
  for (const std::vector<Row>* rows : {&SingleRows(), &MergedRows()}) {
    for (const Row& row : *rows) {
      SCOPED_TRACE(row.name);
      EXPECT_EQ(ZenkakuString(row.half), row.full);
    }
  }
}

// Every UTF-16 code unit on its own: the listed ones map, all others (%, ;, @, ", the middle dot ･, kana,
// kanji, full-width forms, control characters) come back unchanged.
TEST(ZenkakuString, EveryCodeUnitAloneMapsOrStays) {
  const std::map<char16_t, char16_t> map = SingleMap();
  // The counter is wider than char16_t on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
  // the loop would not end.
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    const char16_t c = static_cast<char16_t>(u);
    const auto found = map.find(c);
    // A unit without a table entry is expected back as itself, which also covers NUL and lone
    // surrogate halves. Adding a mapping to the converter therefore needs a row in SingleRows(),
    // or this test fails.
    const char16_t expected = found == map.end() ? c : found->second;
    // ASSERT stops at the first wrong unit, since a broken converter could otherwise report tens
    // of thousands of failures. The count-and-character constructor keeps U+0000 as a string of
    // length one.
    ASSERT_EQ(ZenkakuString(std::u16string(1, c)), std::u16string(1, expected)) << "U+" << std::hex << u;
  }
}

// Each half-width kana and punctuation character followed by each mark: the listed pairs merge, every other
// pair is converted character by character (ﾜﾞ is ワ゛, ｶﾟ is カ゜).
TEST(ZenkakuString, MarksMergeOnlyWithTheirColumn) {
  const std::map<char16_t, char16_t> single = SingleMap();
  const std::map<std::pair<char16_t, char16_t>, char16_t> merged = MergedMap();
  // The range includes both marks as the first character, so pairs such as ﾞﾞ are tried too and
  // must give ゛゛.
  for (char16_t c = u'\uFF61'; c <= u'\uFF9F'; ++c) {
    for (const char16_t mark : {u'\uFF9E', u'\uFF9F'}) {
      const auto pair = merged.find({c, mark});
      // For a pair that does not merge, the first half comes from the converter itself, which the
      // single-unit test checks against the table, and the mark comes from the table. ﾜ with ﾞ
      // therefore expects the two units ワ゛, while ｶ with ﾞ expects the single unit ガ.
      const std::u16string expected = pair != merged.end() ? std::u16string(1, pair->second)
                                                           : ZenkakuString(std::u16string(1, c)) + single.at(mark);
      EXPECT_EQ(ZenkakuString(std::u16string{c, mark}), expected) << "U+" << std::hex << unsigned{c};
    }
  }
}

// A mark belongs to the kana directly before it and is used up by the merge. In ｶﾞﾞ the first two
// units become ガ, and the third finds no kana left, so it turns into a lone ゛. The mark must also
// be half-width: U+309B after ｶ passes through unchanged.
TEST(ZenkakuString, MergingInsideLongerText) {
  const struct {
    const char* name;
    std::u16string text;
    std::u16string expected;
  } cases[] = {
      {"each voiced pair becomes one", u"ｶﾞｲﾄﾞ", u"ガイド"},
      {"semi-voiced, voiced, plain", u"ﾊﾟﾊﾞﾊ", u"パバハ"},
      {"mark on a row without a voiced column", u"ﾜﾞ", u"ワ゛"},
      {"semi-voiced mark on a voiced-only row", u"ｶﾟ", u"カ゜"},
      {"second mark stands alone", u"ｶﾞﾞ", u"ガ゛"},
      {"two marks", u"ﾞﾟ", u"゛゜"},
      {"mark first", u"ﾞｶ", u"゛カ"},
      {"voiced after an ASCII letter", u"aﾞ", u"ａ゛"},
      {"full-width voiced mark does not merge", u"ｶ\u309B", u"カ\u309B"},
      {"kana at the end of the text", u"abｶ", u"ａｂカ"},
      {"mixed with unlisted symbols", u"50%;@\"", u"５０%;@\""},
      {"middle dot stays", u"ｱ･ｲ", u"ア･イ"},
      {"already full-width", u"ａｂｃガ漢字ひらがな", u"ａｂｃガ漢字ひらがな"},
      {"empty", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZenkakuString(c.text), c.expected);
  }
}

// ZenkakuChar() converts one character while looking at the one after it. When nextConsumed is
// true the caller must skip that next character, or the mark would be converted a second time.
// When it is false, text holds the first character alone: ｶ followed by ﾟ gives カ, and the ﾟ is
// left for the next step.
TEST(ZenkakuChar, ReportsWhetherTheNextCharacterWasMerged) {
  const struct {
    char16_t c;
    char16_t next;
    std::u16string text;
    bool consumed;
  } cases[] = {
      {u'ｶ', u'ﾞ', u"ガ", true},  {u'ﾎ', u'ﾟ', u"ポ", true},  {u'ｳ', u'ﾞ', u"ヴ", true},
      {u'ｶ', u'ﾟ', u"カ", false}, {u'ﾜ', u'ﾞ', u"ワ", false}, {u'ｶ', u'\0', u"カ", false},
      {u'a', u'ﾞ', u"ａ", false}, {u'ﾞ', u'ﾞ', u"゛", false}, {u'%', u'ﾞ', u"%", false},
  };
  for (const auto& c : cases) {
    // Braces widen char16_t to unsigned so that a number is printed and not a character; std::hex
    // stays in force for the second value.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned{c.c} << " U+" << unsigned{c.next});
    const names::ZenkakuResult result = ZenkakuChar(c.c, c.next);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.nextConsumed, c.consumed);
  }
}

// One whole-path conversion. dblExp says whether a known double extension stays as it is:
// src.tar.gz becomes ｓｒｃ.tar.gz when it is true and ｓｒｃ．ｔａｒ.gz when it is false, where the inner
// dot counts as part of the name and turns full-width.
struct NameCase {
  const char* name;
  std::u16string path;
  bool dblExp;
  std::u16string expected;
};

// Conversion covers the stretch after the last backslash and before the extension. Folders and
// extension stay half-width, and a mark after the dot cannot merge with a kana before it. A path
// without a separator comes back untouched, and so does one whose name begins with its extension,
// such as .profile.
TEST(ZenkakuName, WindowsPaths) {
  const NameCase cases[] = {
      {"letters and digits, extension kept", u"C:\\A\\abc123.txt", false, u"C:\\A\\ａｂｃ１２３.txt"},
      {"voiced pairs merge", u"C:\\A\\ｶﾞｲﾄﾞ.txt", false, u"C:\\A\\ガイド.txt"},
      {"semi-voiced and voiced", u"C:\\A\\ﾊﾟﾊﾞﾊ.txt", false, u"C:\\A\\パバハ.txt"},
      {"mark that does not merge", u"C:\\A\\ﾜﾞ.txt", false, u"C:\\A\\ワ゛.txt"},
      {"lone voiced mark", u"C:\\A\\ﾞ.txt", false, u"C:\\A\\゛.txt"},
      {"blank becomes ideographic space", u"C:\\A\\my file.txt", false, u"C:\\A\\ｍｙ\u3000ｆｉｌｅ.txt"},
      {"apostrophe becomes U+2019", u"C:\\A\\it's.txt", false, u"C:\\A\\ｉｔ\u2019ｓ.txt"},
      {"percent stays", u"C:\\A\\50%.txt", false, u"C:\\A\\５０%.txt"},
      {"double extension kept whole", u"C:\\A\\src.tar.gz", true, u"C:\\A\\ｓｒｃ.tar.gz"},
      {"double extension off", u"C:\\A\\src.tar.gz", false, u"C:\\A\\ｓｒｃ．ｔａｒ.gz"},
      {"name that is all double extension stays whole", u"C:\\A\\.tar.gz", true, u"C:\\A\\.tar.gz"},
      {"archive double extension", u"C:\\A\\pkg.LZH.zip", true, u"C:\\A\\ｐｋｇ.LZH.zip"},
      {"other double extension is not one", u"C:\\A\\a.b.gz", true, u"C:\\A\\ａ．ｂ.gz"},
      {"already full-width", u"C:\\A\\ａｂｃ.txt", false, u"C:\\A\\ａｂｃ.txt"},
      {"no dot: converted whole", u"C:\\A\\README", false, u"C:\\A\\ＲＥＡＤＭＥ"},
      {"only a leading dot", u"C:\\A\\.profile", false, u"C:\\A\\.profile"},
      {"half-width extension stays", u"C:\\A\\ｶ.ﾃｷｽﾄ", false, u"C:\\A\\カ.ﾃｷｽﾄ"},
      {"mark after the dot is not merged", u"C:\\A\\ﾊ.ﾟ", false, u"C:\\A\\ハ.ﾟ"},
      {"drive root folder", u"C:\\x.txt", false, u"C:\\ｘ.txt"},
      {"dot in the folder only", u"C:\\A.B\\readme", false, u"C:\\A.B\\ｒｅａｄｍｅ"},
      {"folder kept half-width", u"C:\\ｶﾅ dir\\ｶﾅ.txt", false, u"C:\\ｶﾅ dir\\カナ.txt"},
      {"path ending with a backslash", u"C:\\A\\", false, u"C:\\A\\"},
      {"not a full path", u"abc.txt", false, u"abc.txt"},
      {"empty", u"", false, u""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZenkakuName(c.path, c.dblExp, PathStyle::Windows), c.expected);
  }
}

// With the slash as separator a backslash is an ordinary character of the name: /a/b\c.txt has the
// name b\c, which becomes ｂ\ｃ because the backslash has no mapping.
TEST(ZenkakuName, PosixPaths) {
  const NameCase cases[] = {
      {"voiced pairs merge", u"/a/b/ｶﾞｲﾄﾞ.txt", false, u"/a/b/ガイド.txt"},
      {"root folder", u"/x.txt", false, u"/ｘ.txt"},
      {"backslash is part of the name", u"/a/b\\c.txt", false, u"/a/ｂ\\ｃ.txt"},
      {"double extension kept whole", u"/a/src.tar.gz", true, u"/a/ｓｒｃ.tar.gz"},
      {"hidden file", u"/home/u/.profile", false, u"/home/u/.profile"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZenkakuName(c.path, c.dblExp, PathStyle::Posix), c.expected);
  }
}

}  // namespace
