// SPDX-License-Identifier: GPL-3.0-or-later
// NFC of combining sequences, and full-width and half-width giving the same name for NFD and NFC twins.
#include "names/Nfc.h"

#include "names/Hankaku.h"
#include "names/Zenkaku.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using names::ComposeSequences;
using names::PathStyle;

// The decomposed and composed spellings were written with Python's unicodedata.normalize, not with our tables.
struct Twin {
  // Both columns hold the same text, and composed must be a fixed point: composing it again has to
  // change nothing.
  const char* name;
  std::u16string decomposed;
  std::u16string composed;
};

// Some rows need more than one step. The e with U+0302 and U+0301 first becomes ê and then U+1EBF.
// Hangul is computed: U+1112, U+1161 and U+11AB have the indexes 18, 0 and 4, so (18 * 21 + 0) *
// 28 + 4 = 10588, which added to U+AC00 gives U+D55C.
const Twin kTwins[] = {
    {"accented Latin and katakana", u"cafe\u0301 \u30E1\u30CB\u30E5\u30FC", u"caf\u00E9 \u30E1\u30CB\u30E5\u30FC"},
    {"ring, umlaut and acute", u"A\u030Angstro\u0308m re\u0301sume\u0301", u"\u00C5ngstr\u00F6m r\u00E9sum\u00E9"},
    {"two marks on one letter", u"Tie\u0302\u0301ng Vie\u0323\u0302t", u"Ti\u1EBFng Vi\u1EC7t"},
    {"Hangul jamo", u"\u1112\u1161\u11AB\u1100\u1173\u11AF \u1111\u1161\u110B\u1175\u11AF",
     u"\uD55C\uAE00 \uD30C\uC77C"},
    {"voiced katakana", u"\u30AB\u3099\u30A4\u30C8\u3099\u30D5\u3099\u30C3\u30AF", u"ガイドブック"},
    {"diaeresis, grave, circumflex", u"nai\u0308ve cre\u0300me bru\u0302le\u0301e",
     u"na\u00EFve cr\u00E8me br\u00FBl\u00E9e"},
    {"capital with tilde", u"Zoe\u0308 N\u0303andu\u0301", u"Zo\u00EB \u00D1and\u00FA"},
};

TEST(Nfc, ComposesEveryTwin) {
  for (const Twin& twin : kTwins) {
    SCOPED_TRACE(twin.name);
    EXPECT_EQ(ComposeSequences(twin.decomposed), twin.composed);
    EXPECT_EQ(ComposeSequences(twin.composed), twin.composed);
  }
}

TEST(Nfc, SequencesAndWhatStays) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string expected;
  };
  // Marks are put in canonical order before composing: U+0323 sorts before U+0302, so e with both
  // reaches U+1EC7 in either order, even from the ready-made ê. This is narrower than full NFC,
  // which would replace U+212B and U+F900 by other code points; here a character standing alone
  // keeps its code point. Kaithi takes two UTF-16 units per character, so pairs have to be read as
  // one code point.
  const Case cases[] = {
      {"marks out of canonical order", u"e\u0302\u0323", u"\u1EC7"},
      {"a composed letter and one more mark", u"\u00EA\u0323", u"\u1EC7"},
      {"a second mark of the same class is blocked", u"a\u0301\u0301", u"\u00E1\u0301"},
      {"a composition beyond the BMP (Kaithi)", u"\U00011099\U000110BA", u"\U0001109A"},
      {"CJK compatibility ideographs keep their code points", u"\uF900\uFA10\U0002F800", u"\uF900\uFA10\U0002F800"},
      {"the angstrom sign is a letter alone", u"\u212B", u"\u212B"},
      {"excluded from composition (Devanagari qa)", u"\u0915\u093C", u"\u0915\u093C"},
      {"a mark with no letter before it", u"\u0301a", u"\u0301a"},
      {"a mark after a letter it does not compose with", u"\u30F3\u3099", u"\u30F3\u3099"},
      {"lone surrogates of a name that is not UTF-8", u"\xDC83\u0301e\u0301\xDC4A", u"\xDC83\u0301\u00E9\xDC4A"},
      {"nothing to compose", u"議事録 2024.txt", u"議事録 2024.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComposeSequences(c.text), c.expected);
  }
}

// Unlike the width conversions, NfcName composes the extension too: f with U+0307 becomes U+1E1F.
// The folder keeps its decomposed é, and a path without a folder comes back unchanged.
TEST(Nfc, NameKeepsTheFolderAndComposesTheExtension) {
  EXPECT_EQ(names::NfcName(u"/Users/e\u0301/cafe\u0301.pdf\u0307", PathStyle::Posix),
            u"/Users/e\u0301/caf\u00E9.pd\u1E1F");
  EXPECT_EQ(names::NfcName(u"C:\\A\\re\u0301sume\u0301.doc", PathStyle::Windows), u"C:\\A\\r\u00E9sum\u00E9.doc");
  EXPECT_EQ(names::NfcName(u"no-folder\u0301", PathStyle::Posix), u"no-folder\u0301");
}

// The width conversions must compose before they map characters. Otherwise the e of a decomposed é
// would be widened to ｅ with a loose mark, while the composed é, which has no full-width form,
// stays as it is.
TEST(Nfc, FullWidthAndHalfWidthGiveOneNameForBothTwins) {
  const PathStyle style = PathStyle::Posix;
  for (const Twin& twin : kTwins) {
    SCOPED_TRACE(twin.name);
    const std::u16string nfd = u"/d/" + twin.decomposed + u".pdf";
    const std::u16string nfc = u"/d/" + twin.composed + u".pdf";
    EXPECT_EQ(names::ZenkakuName(nfd, false, style), names::ZenkakuName(nfc, false, style));
    EXPECT_EQ(names::HankakuName(nfd, false, true, style), names::HankakuName(nfc, false, true, style));
    EXPECT_EQ(names::HankakuName(nfd, false, false, style), names::HankakuName(nfc, false, false, style));
    EXPECT_EQ(names::NfcName(nfd, style), nfc);
  }
  EXPECT_EQ(names::ZenkakuName(u"/d/cafe\u0301 \u30E1\u30CB\u30E5\u30FC.pdf", false, style),
            u"/d/ｃａｆé　メニュー.pdf");
}

TEST(Nfc, CombiningMarksAfterHalfWidthKatakanaUnderFullWidth) {
  struct Case {
    const char* name;
    std::u16string base;
    std::u16string expected;
  };
  // ComposeKana leaves a combining mark after half-width katakana alone, so the join has to happen
  // once the base is full-width. The kind of mark matters: ﾜ with U+3099 becomes U+30F7, but ﾜ
  // with the half-width mark becomes ワ and a separate ゛.
  const Case cases[] = {
      {"voiced", u"ｶ\u3099ｲﾄ\u3099", u"ガイド"},
      {"semi-voiced", u"ﾊ\u309Aﾊ\u3099ﾊ", u"パバハ"},
      {"composed once converted", u"ﾜ\u3099", u"\u30F7"},
      {"no voiced form", u"ﾅ\u3099", u"ナ\u3099"},
      {"the half-width mark still as before", u"ｶﾞﾜﾞ", u"ガワ゛"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(names::ZenkakuName(u"/d/" + c.base + u".txt", false, PathStyle::Posix), u"/d/" + c.expected + u".txt");
  }
}

}  // namespace
