// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the POSIX text conversions: lossless names, plain UTF-8, and text in the locale's character set.
#include "platform/Text.h"
#include "platform/posix/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Checks the conversions between bytes and UTF-16 text against tables: byte strings decoded and
// encoded back, text written in a named character set, and the character set picked by the
// environment. A byte outside valid UTF-8 is expected as a lone surrogate, 0xDC00 plus the byte,
// so that encoding can give the byte back. The last test changes LC_ALL for the whole process and
// restores it at its end.
struct BytesCase {
  const char* name;
  std::string bytes;
  std::u16string text;  // what the bytes decode to
};

// googletest finds this through the argument's namespace when it prints a parameter; without it
// the case would show as the object's raw bytes.
std::ostream& operator<<(std::ostream& out, const BytesCase& c) { return out << c.name; }

class BytesRoundTrip : public ::testing::TestWithParam<BytesCase> {};

TEST_P(BytesRoundTrip, DecodesAsExpectedAndGivesTheSameBytesBack) {
  const BytesCase& c = GetParam();
  EXPECT_EQ(platform::TextFromNative(c.bytes), c.text);
  EXPECT_EQ(platform::NativeFromText(platform::TextFromNative(c.bytes)), c.bytes);
  EXPECT_EQ(platform::TextFromUtf8(c.bytes), c.text);
  EXPECT_EQ(platform::Utf8FromText(platform::TextFromUtf8(c.bytes)), c.bytes);
}

// A refused sequence is escaped byte by byte: the overlong C0 AF becomes U+DCC0 U+DCAF, never a
// slash. Literals are split where a hex digit follows an escape, since "\xDC83e" would be read as
// one number. The case with a NUL inside needs its explicit length 3, or the string would end at
// "a".
INSTANTIATE_TEST_SUITE_P(
    Names, BytesRoundTrip,
    ::testing::Values(BytesCase{"Ascii", "readme.txt", u"readme.txt"},
                      BytesCase{"NulInside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      BytesCase{"TwoByte", "caf\xC3\xA9", u"caf\u00E9"},
                      BytesCase{"ThreeByteKana", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", u"テスト"},
                      BytesCase{"FourByte", "\xF0\x9F\x98\x80.txt", u"\U0001F600.txt"},
                      BytesCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                      // テスト in Shift_JIS: lead bytes that are not UTF-8, trail bytes that happen to be ASCII letters
                      BytesCase{"ShiftJis", "\x83\x65\x83\x58\x83\x67",
                                u"\xDC83"
                                u"e\xDC83X\xDC83g"},
                      BytesCase{"LoneContinuationBytes", "a\x80z\xBF", u"a\xDC80z\xDCBF"},
                      BytesCase{"OverlongSlash", "\xC0\xAF", u"\xDCC0\xDCAF"},
                      BytesCase{"OverlongThreeByte", "\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},
                      BytesCase{"OverlongFourByte", "\xF0\x8F\xBF\xBF", u"\xDCF0\xDC8F\xDCBF\xDCBF"},
                      BytesCase{"EncodedHighSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
                      BytesCase{"EncodedSurrogatePair", "\xED\xA0\xBD\xED\xB8\x80",
                                u"\xDCED\xDCA0\xDCBD\xDCED\xDCB8\xDC80"},
                      BytesCase{"AboveUnicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
                      BytesCase{"TruncatedAtEnd", "x\xE3\x81", u"x\xDCE3\xDC81"},
                      BytesCase{"TruncatedBeforeAscii", "\xE3\x41",
                                u"\xDCE3"
                                u"A"},
                      BytesCase{"NeverValidBytes", "\xC1\xF5\xFF", u"\xDCC1\xDCF5\xDCFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every byte string of one or two bytes comes back unchanged: a cheap proof over the whole first two levels.
TEST(TextFromNative, EveryShortByteStringRoundTrips) {
  for (int first = 0; first < 256; ++first) {
    // -1 stands for no second byte, so each first byte is tried alone and with 256 followers: 256
    // * 257 = 65792 strings.
    for (int second = -1; second < 256; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      ASSERT_EQ(platform::NativeFromText(platform::TextFromNative(bytes)), bytes) << first << " " << second;
    }
  }
}

TEST(NativeFromText, ValidTextRoundTrips) {
  // Unusual but valid text must stay unaltered: a leading U+FEFF is not dropped as a byte order
  // mark, and length 2 keeps the NUL in the last text.
  const std::u16string texts[] = {
      u"", u"ＡＢＣ全角", u"ｶﾀｶﾅ", u"\uFEFF\uFFFF\uE000", u"\U0001F600\U00020000", std::u16string(u"\0x", 2),
  };
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(platform::Utf8FromText(text));
    EXPECT_EQ(platform::TextFromNative(platform::NativeFromText(text)), text);
    EXPECT_EQ(platform::TextFromUtf8(platform::Utf8FromText(text)), text);
  }
}

// Lone surrogates outside U+DC80 to U+DCFF carry no byte and no character: they become U+FFFD, so the name on
// disk is valid UTF-8; such text cannot come from a decoded name.
TEST(NativeFromText, LoneSurrogatesOutsideTheEscapesBecomeReplacementCharacters) {
  // The rows probe both edges of the escape range: U+DC80 and U+DCFF give one byte, U+DC00 and
  // U+DD00 do not. A low surrogate before a high one is no pair, so U+DE00 U+D83D gives two
  // replacement characters.
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"\xDC80", "\x80"},
      {u"\xDCFF", "\xFF"},
      {u"\xD800", "\xEF\xBF\xBD"},
      {u"a\xD83D"
       u"b",
       "a\xEF\xBF\xBD"
       "b"},
      {u"\xDC00", "\xEF\xBF\xBD"},
      {u"\xDD00", "\xEF\xBF\xBD"},
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(platform::NativeFromText(c.text), c.bytes);
  }
}

struct CharsetCase {
  const char* name;
  std::u16string text;
  std::string charset;
  std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const CharsetCase& c) { return out << c.name; }

class TextInCharset : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(TextInCharset, GivesTheBytesOfThatCharacterSet) {
  EXPECT_EQ(platform::posix::TextInCharset(GetParam().text, GetParam().charset), GetParam().bytes);
}

// Unlike the name conversion, a character that cannot be written gives '?', one for a whole
// surrogate pair, while escaped bytes still come back raw. ISO-2022-JP keeps a state: ESC $ B
// starts two-byte characters and ESC ( B returns to ASCII. The return must come before a '?',
// which would otherwise be read as half of a character, and at the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Logs, TextInCharset,
    ::testing::Values(CharsetCase{"Utf8", u"テスト\U0001F600", "UTF-8",
                                  "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xF0\x9F\x98\x80"},
                      CharsetCase{"Utf8LoneSurrogateAsQuestionMark",
                                  u"a\xD800"
                                  u"b",
                                  "UTF-8", "a?b"},
                      CharsetCase{"Utf8EscapedByteRestored", u"\xDCFF.txt", "UTF-8", "\xFF.txt"},
                      CharsetCase{"CLocaleIsTakenForUtf8", u"日本", "ANSI_X3.4-1968", "\xE6\x97\xA5\xE6\x9C\xAC"},
                      CharsetCase{"ShiftJis", u"テスト.txt", "SHIFT_JIS", "\x83\x65\x83\x58\x83\x67.txt"},
                      CharsetCase{"ShiftJisUnmappable", u"caf\u00E9", "SHIFT_JIS", "caf?"},
                      CharsetCase{"ShiftJisNameBytesRestored",
                                  u"\xDC83"
                                  u"e",
                                  "SHIFT_JIS", "\x83\x65"},
                      CharsetCase{"EucJpPairUnmappable", u"a\U0001F600b", "EUC-JP", "a?b"},
                      CharsetCase{"Latin1", u"\u00E9\u20AC", "ISO-8859-1", "\xE9?"},
                      CharsetCase{"Iso2022JpShiftsBack", u"a日b", "ISO-2022-JP", "a\x1B$BF|\x1B(Bb"},
                      CharsetCase{"Iso2022JpQuestionMarkInAsciiState", u"日\u00E9本", "ISO-2022-JP",
                                  "\x1B$BF|\x1B(B?\x1B$BK\\\x1B(B"},
                      CharsetCase{"UnknownCharsetGivesUtf8", u"é", "NO-SUCH-CHARSET", "\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

// The locale comes from the environment at each call, and the process's own locale is left alone.
TEST(CodePageFromText, FollowsTheEnvironmentsLocale) {
  // The value is copied because setenv may invalidate the pointer from getenv; nullopt keeps an
  // unset variable apart from an empty one.
  const char* saved = std::getenv("LC_ALL");
  const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const char* locale : {"C", "C.UTF-8", "POSIX"}) {
    SCOPED_TRACE(locale);
    // LC_ALL outranks LC_CTYPE and LANG, so the result does not depend on what else the
    // environment sets.
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(platform::CodePageFromText(u"日本\u00E9"), "\xE6\x97\xA5\xE6\x9C\xAC\xC3\xA9");
  }
  // A locale that is not installed still names its character set.
  setenv("LC_ALL", "xx_NOWHERE.EUC-JP@test", 1);
  // The character set stands between the dot and the @. EUC-JP sets the high bit of each JIS byte,
  // so 日, 46 7C, becomes C6 FC; the emoji has no code there and gives '?'.
  EXPECT_EQ(platform::CodePageFromText(u"日本\U0001F600"), "\xC6\xFC\xCB\xDC?");
  // The checks above are EXPECT, not ASSERT, so a failure still reaches this restore.
  if (old) {
    setenv("LC_ALL", old->c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
