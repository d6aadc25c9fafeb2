// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the readable form of text whose bytes are not all text: \xNN for each such byte, never '?'.
#include "platform/TextEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
