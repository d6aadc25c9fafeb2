// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the one-line escapes of settings and journals: each text written as expected and read back exactly; and
// of the readable form of names whose bytes are not all text.
#include "platform/TextEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextEscape, EscapesWhatTheLineWouldChangeAndReadsItBack) {
  const struct {
    const char* name;
    std::u16string text;
    bool asName;
    std::string escaped;
  } cases[] = {
      {"plain path", u"/home/user/readme.txt", false, "/home/user/readme.txt"},
      {"plain Japanese", u"/データ/ファイル名.TXT", false, "/データ/ファイル名.TXT"},
      {"blank inside", u"a b", false, "a b"},
      {"blank first", u" ab", false, "\\sab"},
      {"blank last", u"ab ", false, "ab\\s"},
      {"one blank", u" ", false, "\\s"},
      {"empty", u"", false, ""},
      {"backslash", u"C:\\Data", false, "C:\\\\Data"},
      {"line ends and tab", u"a\nb\rc\td", false, "a\\nb\\rc\\td"},
      {"control character",
       u"a\x01"
       u"b",
       false, "a\\u0001b"},
      {"delete", u"a\x7F", false, "a\\u007F"},
      {"surrogate pair", u"a\U0001F600b", false,
       "a\xF0\x9F\x98\x80"
       "b"},
      {"lone surrogate", u"a\xDC81", false, "a\\uDC81"},
      {"name characters in a value", u"a=b[c];#", false, "a=b[c];#"},
      {"name characters in a name", u"a=b[c];#", true, "a\\u003Db\\u005Bc\\u005D\\u003B\\u0023"},
      {"plain name", u"Font_Name", true, "Font_Name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::EscapedText(c.text, c.asName), c.escaped);
    EXPECT_EQ(platform::UnescapedText(c.escaped), c.text);
  }
}

// The readable form of text whose bytes are not all text: \xNN for each such byte, never '?'.
TEST(ReadableText, BytesThatAreNotTextShowAsHexAndTheRestAsItIs) {
  const struct {
    const char* name;
    std::u16string text;
    std::u16string readable;
  } cases[] = {
      {"plain Japanese", u"日本語ファイル.txt", u"日本語ファイル.txt"},
      // 日本語 in Shift_JIS as a Linux name carries them: 93 FA 96 7B 8C EA.
      {"Shift_JIS bytes", std::u16string{0xDC93, 0xDCFA, 0xDC96, u'{', 0xDC8C, 0xDCEA} + u".txt",
       u"\\x93\\xFA\\x96{\\x8C\\xEA.txt"},
      {"the lowest and highest stray byte", std::u16string{0xDC80, u'a', 0xDCFF}, u"\\x80a\\xFF"},
      {"a pair stays a character", u"😀", u"😀"},
      {"a lone high surrogate (a Windows name)", std::u16string{u'a', 0xD800, u'b'}, u"a\\uD800b"},
      {"a lone low surrogate below the bytes", std::u16string{0xDC10}, u"\\uDC10"},
      {"a backslash stays one", u"C:\\temp\\a.txt", u"C:\\temp\\a.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::ReadableText(c.text), c.readable);
  }
}

}  // namespace
