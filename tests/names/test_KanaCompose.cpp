// SPDX-License-Identifier: GPL-3.0-or-later
// Kana composition: decomposed and composed copies of a name convert alike under full-width and half-width.
#include "names/KanaCompose.h"

#include "names/Hankaku.h"
#include "names/Zenkaku.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using names::ComposeKana;
using names::HankakuName;
using names::PathStyle;
using names::ZenkakuName;

// The decomposed spellings were written with an independent normaliser, not with the table under test.
struct Spelling {
  // The name only labels failures through SCOPED_TRACE. The two spellings must stand for the same
  // text, because the tests expect the second to turn into the first.
  const char* name;
  std::u16string composed;
  std::u16string decomposed;
};

// U+3099 is the combining voiced mark and U+309A the semi-voiced one, each written right after its
// base. Kana without a mark, such as イ and ッ, are spelled the same in both columns, and so is the
// half-width ﾃﾞ, whose mark is a spacing character that composition leaves alone.
const std::vector<Spelling>& Spellings() {
  static const std::vector<Spelling> rows = {
      {"every voiced and semi-voiced katakana", u"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴヷヸヹヺヾ",
       u"カ\u3099キ\u3099ク\u3099ケ\u3099コ\u3099サ\u3099シ\u3099ス\u3099セ\u3099ソ\u3099タ\u3099チ\u3099ツ\u3099"
       u"テ\u3099ト\u3099ハ\u3099ヒ\u3099フ\u3099ヘ\u3099ホ\u3099ハ\u309Aヒ\u309Aフ\u309Aヘ\u309Aホ\u309Aウ\u3099"
       u"ワ\u3099ヰ\u3099ヱ\u3099ヲ\u3099ヽ\u3099"},
      {"every voiced and semi-voiced hiragana", u"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽゔゞ",
       u"か\u3099き\u3099く\u3099け\u3099こ\u3099さ\u3099し\u3099す\u3099せ\u3099そ\u3099た\u3099ち\u3099つ\u3099"
       u"て\u3099と\u3099は\u3099ひ\u3099ふ\u3099へ\u3099ほ\u3099は\u309Aひ\u309Aふ\u309Aへ\u309Aほ\u309Aう\u3099"
       u"ゝ\u3099"},
      {"a word", u"ガイドブック", u"カ\u3099イト\u3099フ\u3099ック"},
      {"mixed with ASCII and a blank", u"ビデオ ポッドキャスト 2024",
       u"ヒ\u3099テ\u3099オ ホ\u309Aット\u3099キャスト 2024"},
      {"mixed with half-width katakana", u"ﾃﾞｰﾀ_ダウンロード", u"ﾃﾞｰﾀ_タ\u3099ウンロート\u3099"},
      {"kanji and hiragana", u"議事録（ごがつ）", u"議事録（こ\u3099か\u3099つ）"},
      {"voiced and semi-voiced in one word", u"バックアップ", u"ハ\u3099ックアッフ\u309A"},
  };
  return rows;
}

// Every way the two conversions run: full-width and half-width with each option.
struct Conversion {
  const char* name;
  // Each lambda fixes the switches inside its body and captures nothing, so functions with
  // different parameter lists fit one plain function pointer. A capturing lambda would not convert
  // to it.
  std::u16string (*convert)(const std::u16string& path, PathStyle style);
};

const std::vector<Conversion>& Conversions() {
  static const std::vector<Conversion> rows = {
      {"zenkaku", [](const std::u16string& p, PathStyle s) { return ZenkakuName(p, false, s); }},
      {"zenkaku dblext", [](const std::u16string& p, PathStyle s) { return ZenkakuName(p, true, s); }},
      {"hankaku", [](const std::u16string& p, PathStyle s) { return HankakuName(p, false, false, s); }},
      {"hankaku hira", [](const std::u16string& p, PathStyle s) { return HankakuName(p, false, true, s); }},
      {"hankaku hira dblext", [](const std::u16string& p, PathStyle s) { return HankakuName(p, true, true, s); }},
  };
  return rows;
}

TEST(KanaCompose, ComposesEveryPairOfTheTable) {
  for (const Spelling& row : Spellings()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ComposeKana(row.decomposed), row.composed);
    // Composed text must pass through unchanged, so running the composition a second time does no
    // harm.
    EXPECT_EQ(ComposeKana(row.composed), row.composed);
  }
}

// The results are compared only with each other, so this test shows that the spelling does not
// matter but not what the converted name looks like. ResultsOfDecomposedNames checks exact names.
TEST(KanaCompose, DecomposedAndComposedNamesConvertAlike) {
  struct Place {
    PathStyle style;
    std::u16string folder;
    std::u16string ext;
  };
  const Place places[] = {
      {PathStyle::Posix, u"/home/user/", u".txt"},
      {PathStyle::Posix, u"/", u".tar.gz"},
      {PathStyle::Windows, u"C:\\写真\\", u".JPG"},
  };
  for (const Place& place : places) {
    for (const Spelling& row : Spellings()) {
      for (const Conversion& conversion : Conversions()) {
        // The first operand has to be a std::string, since two C strings cannot be joined with +.
        SCOPED_TRACE(std::string(row.name) + ", " + conversion.name);
        const std::u16string fromComposed = conversion.convert(place.folder + row.composed + place.ext, place.style);
        const std::u16string fromDecomposed =
            conversion.convert(place.folder + row.decomposed + place.ext, place.style);
        EXPECT_EQ(fromDecomposed, fromComposed);
      }
    }
  }
}

TEST(KanaCompose, ResultsOfDecomposedNames) {
  struct Case {
    const char* name;
    std::u16string path;
    bool hankaku;
    std::u16string expected;
  };
  const Case cases[] = {
      {"half-width pairs base and mark", u"/d/カ\u3099イト\u3099.txt", true, u"/d/ｶﾞｲﾄﾞ.txt"},
      {"semi-voiced", u"/d/ハ\u309Aン.txt", true, u"/d/ﾊﾟﾝ.txt"},
      {"full-width composes the name", u"/d/カ\u3099イト\u3099.txt", false, u"/d/ガイド.txt"},
      {"full-width of half-width with a decomposed word", u"/d/ﾃﾞｰﾀ タ\u3099.txt", false, u"/d/データ　ダ.txt"},
      {"folder and extension stay decomposed", u"/カ\u3099/ト\u3099.カ\u3099", true, u"/カ\u3099/ﾄﾞ.カ\u3099"},
      {"folder and extension stay under full-width", u"/カ\u3099/a.ト\u3099", false, u"/カ\u3099/ａ.ト\u3099"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string result =
        c.hankaku ? HankakuName(c.path, false, false, PathStyle::Posix) : ZenkakuName(c.path, false, PathStyle::Posix);
    EXPECT_EQ(result, c.expected);
  }
}

TEST(KanaCompose, MarksWithNothingToComposeWithStay) {
  struct Case {
    const char* name;
    std::u16string text;
  };
  // A mark joins only a full-width base directly before it for which a composed kana exists. カ
  // takes the voiced mark but not the semi-voiced one, and ガ already has its mark. The spacing
  // marks ゛ and ゜ are characters in their own right, so カ゛ stays two characters.
  const Case cases[] = {
      {"mark first", u"\u3099カ"},
      {"after a kana with no voiced form", u"ア\u3099ナ\u309A"},
      {"semi-voiced after a kana that only takes the voiced mark", u"カ\u309A"},
      {"after ASCII", u"a\u3099"},
      {"after half-width katakana", u"ｶ\u3099"},
      {"after a composed kana", u"ガ\u3099"},
      {"two marks", u"\u3099\u309A"},
      {"mark last", u"abc\u309A"},
      {"spacing marks are no combining marks", u"カ゛ハ゜"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComposeKana(c.text), c.text);
  }
  // The mark stays where it was; the characters around it are still converted.
  EXPECT_EQ(HankakuName(u"/d/ア\u3099x.txt", false, false, PathStyle::Posix), u"/d/ｱ\u3099x.txt");
  // Under full-width the letter before the mark is still widened, while the mark itself is neither
  // dropped nor replaced by the spacing form.
  EXPECT_EQ(ZenkakuName(u"/d/a\u3099.txt", false, PathStyle::Posix), u"/d/ａ\u3099.txt");
}

// Once the first mark has turned カ into ガ, the second has no composed kana to form with it and is
// kept. No mark may vanish, or two different names could become one.
TEST(KanaCompose, OnlyTheFirstMarkComposes) {
  EXPECT_EQ(ComposeKana(u"カ\u3099\u3099"), u"ガ\u3099");
  EXPECT_EQ(ComposeKana(u"ハ\u309A\u3099"), u"パ\u3099");
}

}  // namespace
