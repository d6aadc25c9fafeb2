// SPDX-License-Identifier: GPL-3.0-or-later
// CP932 decoding of names: real encoder output, the characters CP932 maps its own way, UTF-8 and bytes of neither.
#include "platform/Cp932.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::TextFromCp932;

std::vector<std::string> Lines(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The list of names was written in UTF-8; the build turned it into CP932 with the iconv program.
TEST(TextFromCp932, ReadsBackWhatARealEncoderWrote) {
  const std::vector<std::string> utf8 = Lines(MORVANE2_NAMES_UTF8);
  const std::vector<std::string> cp932 = Lines(MORVANE2_NAMES_CP932);
  ASSERT_EQ(cp932.size(), utf8.size());
  ASSERT_GE(utf8.size(), 10u);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    SCOPED_TRACE(utf8[i]);
    const std::optional<std::u16string> text = TextFromCp932(cp932[i]);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, platform::TextFromUtf8(utf8[i]));
    // As a name on disk, each of these holds bytes that are not UTF-8: the ones the repair is for.
    EXPECT_TRUE(platform::HoldsStrayBytes(platform::TextFromNative(cp932[i])));
    EXPECT_FALSE(platform::HoldsStrayBytes(platform::TextFromNative(utf8[i])));
  }
}

TEST(TextFromCp932, CharactersCp932MapsItsOwnWay) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"wave dash is the full-width tilde", "\x81\x60", u"\uFF5E"},
      {"minus is the full-width hyphen-minus", "\x81\x7C", u"\uFF0D"},
      {"double vertical line is the parallel sign", "\x81\x61", u"\u2225"},
      {"not sign is the full-width not sign", "\x81\xCA", u"\uFFE2"},
      {"cent and pound are full-width", "\x81\x91\x81\x92", u"\uFFE0\uFFE1"},
      {"0x5C and 0x7E stay ASCII", "\x5C\x7E", u"\\~"},
      {"NEC special: circled one", "\x87\x40", u"\u2460"},
      {"NEC special: numero sign", "\x87\x82", u"\u2116"},
      {"NEC-selected IBM extension", "\xED\x40", u"\u7E8A"},
      {"IBM extension", "\xFA\x40", u"\u2170"},
      {"user-defined area", "\xF0\x40", u"\uE000"},
      {"half-width katakana", "\xB6\xDE", u"ｶﾞ"},
      {"trail byte 0x5C", "\x83\x5C\x95\x5C", u"ソ表"},
      {"empty", "", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextFromCp932(c.bytes), std::optional<std::u16string>(c.text));
  }
}

TEST(TextFromCp932, RefusesBytesThatAreNoCp932) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"lead byte at the end", "abc\x83"},
      {"lead byte before a blank", "\x83 x"},
      {"trail byte 0x7F", "\x81\x7F"},
      {"unassigned row", "\x85\x40"},
      {"single bytes that are no character", "\x80"},
      {"0xA0", "\xA0"},
      {"0xFD to 0xFF", "\xFD\xFE\xFF"},
      {"EUC-JP 日本語", "\xC6\xFC\xCB\xDC\xB8\xEC"},
      {"EUC-JP 東京", "\xC5\xEC\xB5\xFE"},
      {"UTF-8 kana after a valid name", "\x83\x65\xE3\x83\x86\xE3\x82\xB9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextFromCp932(c.bytes), std::nullopt);
  }
}

// Bytes 0xA1 to 0xDF are half-width katakana in CP932 and also the bytes of most EUC-JP characters, so many EUC-JP
// names are valid CP932 too; no decoder tells the two apart.
TEST(TextFromCp932, MuchEucJpIsValidCp932Too) {
  // 資料: 0xF1 0xCE lies in the user-defined area, which Windows maps to the private use area
  EXPECT_EQ(TextFromCp932("\xBB\xF1\xCE\xC1"), std::optional<std::u16string>(u"ｻ\uE149ﾁ"));
  EXPECT_EQ(TextFromCp932("\xA5\xC6\xA5\xB9\xA5\xC8"), std::optional<std::u16string>(u"･ﾆ･ｹ･ﾈ"));  // テスト
}

// ASCII reads the same in both. UTF-8 kana may read as CP932 kanji (E3 83 is a double-byte code), which is why
// a name is taken for CP932 only once it is known not to be UTF-8.
TEST(TextFromCp932, ValidUtf8) {
  EXPECT_EQ(TextFromCp932("readme.txt"), std::optional<std::u16string>(u"readme.txt"));
  const std::string kana = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.txt";
  EXPECT_FALSE(platform::HoldsStrayBytes(platform::TextFromNative(kana)));
  EXPECT_NE(TextFromCp932(kana), std::optional<std::u16string>(u"テスト.txt"));
}

TEST(HoldsStrayBytes, TellsEscapesFromCharactersBeyondTheBmp) {
  EXPECT_FALSE(platform::HoldsStrayBytes(u""));
  EXPECT_FALSE(platform::HoldsStrayBytes(u"テスト.txt"));
  // U+10080 is D800 DC80: its low half lies in the escape range but is no stray byte.
  EXPECT_FALSE(platform::HoldsStrayBytes(u"\U00010080\U0001F600"));
  EXPECT_TRUE(platform::HoldsStrayBytes(u"a\xDC83"));
  EXPECT_TRUE(platform::HoldsStrayBytes(u"\xDCFF"));
  EXPECT_TRUE(platform::HoldsStrayBytes(platform::TextFromNative("\x83\x65\x83\x58\x83\x67")));
  // Lone surrogates outside the escapes cannot come from a name; they are not taken for bytes.
  EXPECT_FALSE(platform::HoldsStrayBytes(u"\xDC7F\xDD00\xD800"));
}

}  // namespace
