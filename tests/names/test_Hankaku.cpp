// SPDX-License-Identifier: GPL-3.0-or-later
// Half-width conversion: every row of the mapping, the hiragana guard, what stays, whole paths, and the
// round trip through the full-width conversion.
#include "names/Hankaku.h"

#include "names/Zenkaku.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using names::HankakuChar;
using names::HankakuName;
using names::HankakuString;
using names::PathStyle;

// The columns run in parallel: character i of hiragana has the same half-width form as character i
// of full. A row must not mix one-unit and two-unit results, because ExpectedMap works out a
// single width for the whole row.
struct Row {
  const char* name;
  std::u16string full;
  std::u16string hiragana;  // empty where the hiragana column is empty
  std::u16string half;      // one or two characters for each character of full
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"digits", u"０１２３４５６７８９", u"", u"0123456789"},
      {"small letters", u"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ", u"", u"abcdefghijklmnopqrstuvwxyz"},
      {"capital letters", u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ", u"", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"symbols",
       u"\uFF0E\uFF01\uFF03\uFF04\uFF06\u2019\uFF08\uFF09\uFF0B\uFF0C\uFF0D\uFF1D\uFF3B\uFF3D\uFF3E\uFF3F\uFF40"
       u"\uFF5B\uFF5D\uFFE3",
       u"", u".!#$&'()+,-=[]^_`{}~"},
      {"ideographic space", u"\u3000", u"", u" "},
      {"ideographic punctuation", u"\u3002\u300C\u300D\u3001", u"", u"\uFF61\uFF62\uFF63\uFF64"},
      {"wo", u"ヲ", u"を", u"ｦ"},
      {"small a row", u"ァィゥェォ", u"ぁぃぅぇぉ", u"ｧｨｩｪｫ"},
      {"small ya row and tsu", u"ャュョッ", u"ゃゅょっ", u"ｬｭｮｯ"},
      {"prolonged sound mark", u"\u30FC", u"", u"\uFF70"},
      {"a row", u"アイウエオ", u"あいうえお", u"ｱｲｳｴｵ"},
      {"vu", u"ヴ", u"", u"ｳﾞ"},
      {"ka row", u"カキクケコ", u"かきくけこ", u"ｶｷｸｹｺ"},
      {"ga row", u"ガギグゲゴ", u"がぎぐげご", u"ｶﾞｷﾞｸﾞｹﾞｺﾞ"},
      {"sa row", u"サシスセソ", u"さしすせそ", u"ｻｼｽｾｿ"},
      {"za row", u"ザジズゼゾ", u"ざじずぜぞ", u"ｻﾞｼﾞｽﾞｾﾞｿﾞ"},
      {"ta row", u"タチツテト", u"たちつてと", u"ﾀﾁﾂﾃﾄ"},
      {"da row", u"ダヂヅデド", u"だぢづでど", u"ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ"},
      {"na row", u"ナニヌネノ", u"なにぬねの", u"ﾅﾆﾇﾈﾉ"},
      {"ha row", u"ハヒフヘホ", u"はひふへほ", u"ﾊﾋﾌﾍﾎ"},
      {"ba row", u"バビブベボ", u"ばびぶべぼ", u"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ"},
      {"pa row", u"パピプペポ", u"ぱぴぷぺぽ", u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
      {"ma row", u"マミムメモ", u"まみむめも", u"ﾏﾐﾑﾒﾓ"},
      {"ya row", u"ヤユヨ", u"やゆよ", u"ﾔﾕﾖ"},
      {"ra row", u"ラリルレロ", u"らりるれろ", u"ﾗﾘﾙﾚﾛ"},
      {"wa", u"ワ", u"わ", u"ﾜ"},
      {"n", u"ン", u"ん", u"ﾝ"},
      {"voiced mark", u"\u309B", u"", u"\uFF9E"},
      {"semi-voiced mark", u"\u309C", u"", u"\uFF9F"},
  };
  return rows;
}

// The expected result of every mapped character; with hira, the hiragana columns too.
std::map<char16_t, std::u16string> ExpectedMap(bool hira) {
  // A later row would silently overwrite an earlier one with the same key, so a character should
  // be listed once.
  std::map<char16_t, std::u16string> map;
  for (const Row& row : Rows()) {
    // In the "ga row" 10 units over 5 characters give width 2, so character 1, ギ, takes the units
    // from 2 to 3, ｷﾞ. The division rounds down, and the check below it catches a row whose half
    // column is not a whole multiple of its full column.
    const std::size_t width = row.half.size() / row.full.size();
    EXPECT_EQ(row.half.size(), width * row.full.size()) << row.name;
    for (std::size_t i = 0; i < row.full.size(); ++i) {
      const std::u16string piece = row.half.substr(i * width, width);
      map[row.full[i]] = piece;
      // The at() call throws when a hiragana column is shorter than its full column, so a lopsided
      // row fails the test instead of reading past the end.
      if (hira && !row.hiragana.empty()) map[row.hiragana.at(i)] = piece;
    }
  }
  return map;
}

TEST(HankakuString, EveryRowOfTheMapping) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HankakuString(row.full, false), row.half);
    EXPECT_EQ(HankakuString(row.full, true), row.half);
    // Hiragana is converted only with the switch on; with it off the text must come back
    // unchanged. Katakana gives the same result under both settings.
    if (!row.hiragana.empty()) {
      EXPECT_EQ(HankakuString(row.hiragana, true), row.half);
      EXPECT_EQ(HankakuString(row.hiragana, false), row.hiragana);
    }
  }
}

// Every UTF-16 code unit, both settings of the hiragana switch: the listed ones map, everything else
// (ヵ ヶ ヮ ヰ ヱ, ゎ ゐ ゑ ゔ, ・, ％ ； ＠, the full-width apostrophe and tilde, kanji, half-width text) stays.
TEST(HankakuChar, EveryCodeUnitMapsOrStays) {
  for (const bool hira : {false, true}) {
    const std::map<char16_t, std::u16string> map = ExpectedMap(hira);
    // The counter is wider than char16_t on purpose: a 16-bit counter would wrap from 0xFFFF to 0
    // and the loop would not end. Surrogate values are covered too, each as a lone unit.
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
      const char16_t c = static_cast<char16_t>(u);
      const auto found = map.find(c);
      // A unit missing from the map is expected back as a string of one unit, itself.
      const std::u16string expected = found == map.end() ? std::u16string(1, c) : found->second;
      // ASSERT stops at the first wrong unit, so a broken mapping does not print thousands of
      // failures.
      ASSERT_EQ(HankakuChar(c, hira), expected) << "U+" << std::hex << u << " hira " << hira;
    }
  }
}

TEST(HankakuString, TextsThatStayOrMix) {
  const struct {
    const char* name;
    std::u16string text;
    bool hira;
    std::u16string expected;
  } cases[] = {
      {"katakana converted, hiragana guarded", u"カタカナとかな", false, u"ｶﾀｶﾅとかな"},
      {"hiragana with the switch on", u"ひらがな", true, u"ﾋﾗｶﾞﾅ"},
      {"small and rare kana stay", u"ヵヶヮヰヱゎゐゑ", true, u"ヵヶヮヰヱゎゐゑ"},
      {"unlisted full-width symbols stay", u"％；＠\uFF07\uFF5E・", false, u"％；＠\uFF07\uFF5E・"},
      {"apostrophe, macron, ideographic space", u"\u2019\uFFE3\u3000", false, u"'~ "},
      {"half-width text stays", u"abc ｶﾞ%", true, u"abc ｶﾞ%"},
      {"kanji stay", u"漢字ガ", false, u"漢字ｶﾞ"},
      {"empty", u"", true, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HankakuString(c.text, c.hira), c.expected);
  }
}

// dblExp and hira are handed to HankakuName as its second and third arguments, in the order of the
// fields here.
struct NameCase {
  const char* name;
  std::u16string path;
  bool dblExp;
  bool hira;
  std::u16string expected;
};

// Only the part between the last separator and the extension is converted. The extension starts at
// an ASCII dot, so "ａ.ＴＸＴ" keeps its full-width extension, while "ｆｉｌｅ．ｔｘｔ" has no such dot and is
// converted whole, its full-width dot becoming a plain one. A name with only a leading dot, like
// ".ｐｒｏ", stays as it is, and so does a path without a folder.
TEST(HankakuName, WindowsPaths) {
  const NameCase cases[] = {
      {"letters and digits", u"C:\\A\\ａｂｃ１２３.txt", false, false, u"C:\\A\\abc123.txt"},
      {"voiced katakana split", u"C:\\A\\ガイド.txt", false, false, u"C:\\A\\ｶﾞｲﾄﾞ.txt"},
      {"hiragana with the switch on", u"C:\\A\\ひらがな.txt", false, true, u"C:\\A\\ﾋﾗｶﾞﾅ.txt"},
      {"hiragana with the switch off", u"C:\\A\\ひらがな.txt", false, false, u"C:\\A\\ひらがな.txt"},
      {"katakana only", u"C:\\A\\カタカナとかな.txt", false, false, u"C:\\A\\ｶﾀｶﾅとかな.txt"},
      {"no ASCII dot: converted whole", u"C:\\A\\ｆｉｌｅ．ｔｘｔ", false, false, u"C:\\A\\file.txt"},
      {"blank, apostrophe, tilde", u"C:\\A\\ａ\u3000ｂ\u2019ｃ\uFFE3.txt", false, false, u"C:\\A\\a b'c~.txt"},
      {"double extension kept", u"C:\\A\\ＤＡＴＡ.tar.gz", true, false, u"C:\\A\\DATA.tar.gz"},
      {"double extension off", u"C:\\A\\ＤＡＴＡ.tar.gz", false, false, u"C:\\A\\DATA.tar.gz"},
      {"name that is all double extension stays whole", u"C:\\A\\.tar.gz", true, false, u"C:\\A\\.tar.gz"},
      {"unlisted kana and kanji stay", u"C:\\A\\ヶゐ漢字.txt", false, true, u"C:\\A\\ヶゐ漢字.txt"},
      {"vu becomes two characters", u"C:\\A\\ヴ.txt", false, false, u"C:\\A\\ｳﾞ.txt"},
      {"full-width extension stays", u"C:\\A\\ａ.ＴＸＴ", false, false, u"C:\\A\\a.ＴＸＴ"},
      {"folder stays full-width", u"C:\\ＤＩＲ\\ａ.txt", false, false, u"C:\\ＤＩＲ\\a.txt"},
      {"drive root folder", u"C:\\ａ.txt", false, false, u"C:\\a.txt"},
      {"only a leading dot", u"C:\\A\\.ｐｒｏ", false, false, u"C:\\A\\.ｐｒｏ"},
      {"not a full path", u"ａ.txt", false, false, u"ａ.txt"},
      {"empty", u"", false, false, u""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HankakuName(c.path, c.dblExp, c.hira, PathStyle::Windows), c.expected);
  }
}

// The root folder is the edge case here: "/ａ" has nothing before its separator, yet the name is
// still converted and the slash kept.
TEST(HankakuName, PosixPaths) {
  const NameCase cases[] = {
      {"voiced katakana split", u"/a/b/ガイド.txt", false, false, u"/a/b/ｶﾞｲﾄﾞ.txt"},
      {"root folder", u"/ａ", false, false, u"/a"},
      {"double extension kept", u"/a/ＤＡＴＡ.tar.gz", true, false, u"/a/DATA.tar.gz"},
      {"hiragana with the switch on", u"/a/ひらがな.txt", false, true, u"/a/ﾋﾗｶﾞﾅ.txt"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HankakuName(c.path, c.dblExp, c.hira, PathStyle::Posix), c.expected);
  }
}

// Text made of ASCII and half-width katakana (marks anywhere) comes back from full-width unchanged.
std::u16string RandomHalfWidthText(std::mt19937& random) {
  std::uniform_int_distribution<int> length(0, 24);
  // The range covers 0x80 ASCII values and the 63 half-width characters from U+FF61 to U+FF9F, 191
  // values in all. A pick of 0x80 gives U+FF61 and the largest, 190, gives U+FF9F. Control
  // characters and the backslash are among them.
  std::uniform_int_distribution<int> pick(0, 0x80 + (0xFF9F - 0xFF61 + 1) - 1);
  std::u16string text;
  // The length is drawn once, in the initialiser, and may be 0, so empty text is tested as well.
  for (int i = length(random); i > 0; --i) {
    const int p = pick(random);
    text += static_cast<char16_t>(p < 0x80 ? p : 0xFF61 + (p - 0x80));
  }
  return text;
}

std::string Hex(const std::u16string& text) {
  std::string out;
  // Four digits, a blank and the closing NUL take 6 bytes, so a 16-bit unit fits.
  char buffer[8];
  for (const char16_t c : text) {
    std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

TEST(HankakuString, UndoesZenkakuStringOfHalfWidthText) {
  // The fixed seed repeats the same texts on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 random(20240611);
  for (int i = 0; i < 5000; ++i) {
    const std::u16string text = RandomHalfWidthText(random);
    // The round trip has to hold under both settings, because the full-width text made from
    // half-width katakana contains katakana and no hiragana for the switch to act on.
    for (const bool hira : {false, true}) {
      ASSERT_EQ(HankakuString(names::ZenkakuString(text), hira), text) << Hex(text);
    }
  }
  // These texts put the marks in awkward places: ﾜﾞ has a mark that stays a separate character in
  // full-width, and ｶﾞﾞ has a second mark left over after the first has joined its base.
  for (const std::u16string text : {u"ﾜﾞ", u"ｳﾞ", u"ﾊﾟﾊﾞﾊ", u"ｶﾞﾞ", u"it's ~`"}) {
    EXPECT_EQ(HankakuString(names::ZenkakuString(text), false), text) << Hex(text);
  }
}

// The same for whole names: full-width then half-width gives back the path it started from.
TEST(HankakuName, UndoesZenkakuNameOfHalfWidthNames) {
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::u16string base = RandomHalfWidthText(random);
    // A backslash would act as a separator and move part of the random text into the folder, where
    // the conversions do not reach.
    std::erase(base, u'\\');
    // The folder is half-width katakana on purpose. If ZenkakuName converted it, HankakuName would
    // leave it full-width and the comparison with the starting path would fail. An empty base
    // gives the name ".txt".
    const std::u16string path = u"C:\\ﾌｫﾙﾀﾞ\\" + base + u".txt";
    for (const bool dblExp : {false, true}) {
      const std::u16string full = names::ZenkakuName(path, dblExp, PathStyle::Windows);
      ASSERT_EQ(HankakuName(full, dblExp, true, PathStyle::Windows), path) << Hex(path);
    }
  }
}

}  // namespace
