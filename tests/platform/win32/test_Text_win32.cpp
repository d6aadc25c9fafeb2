// SPDX-License-Identifier: GPL-3.0-or-later
// Text on Windows: native text is UTF-16 as it stands, UTF-8 is lossless, the log's code page is CP932.
#include "platform/Text.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <random>

namespace {

using platform::CodePageFromText;
using platform::NativeFromText;
using platform::TextFromNative;
using platform::TextFromUtf8;
using platform::Utf8FromText;

// The values are ints because bytes from 0x80 up do not fit a signed char, and a braced list of
// char would reject them as narrowing.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes += static_cast<char>(v);
  return bytes;
}

TEST(Win32Text, NativeTextIsTheUtf16UnitsUnchanged) {
  const std::u16string texts[] = {u"",  u"C:\\A\\b.txt",  u"変更　ﾌｧｲﾙ",
                                  u"😀", u"x\xDC80\xD800", std::u16string(u"a\0b", 3)};
  for (const auto& text : texts) {
    SCOPED_TRACE(Utf8FromText(text));
    const std::string native = NativeFromText(text);
    // Each UTF-16 unit takes two bytes, the low one first: 変 is U+5909 and becomes 09 59.
    // Surrogates, paired or lone, and NULs are treated like other units.
    ASSERT_EQ(native.size(), text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(native[2 * i]), text[i] & 0xFF);
      EXPECT_EQ(static_cast<unsigned char>(native[2 * i + 1]), text[i] >> 8);
    }
    EXPECT_EQ(TextFromNative(native), text);
  }
  // The same layout as the system's wide strings.
  const wchar_t* wide = L"変更";
  // Two wchar_t of two bytes each make the 4 bytes compared.
  EXPECT_EQ(NativeFromText(u"変更"), std::string(reinterpret_cast<const char*>(wide), 4));
}

struct Utf8Case {
  const char* label;
  std::string bytes;
  std::u16string text;
};

// A byte that is no part of valid UTF-8 becomes the lone surrogate U+DC00 plus the byte, so 0x80
// becomes U+DC80. Encoding turns it back into that byte, so both directions are checked for each
// case.
TEST(Win32Text, Utf8DecodesValidTextAndCarriesEveryOtherByte) {
  // In the Shift_JIS case 95 cannot start a character and is carried as U+DC95, CF 8D is a valid
  // pair for U+03CD, and 58 is X. Overlong forms and encoded surrogates are carried byte by byte,
  // not decoded. Literals are split before "a" and "b" because these are hex digits and would be
  // read into the escape before them.
  const Utf8Case cases[] = {
      {"ASCII", "C:\\a.txt", u"C:\\a.txt"},
      {"two, three and four bytes", Bytes({0xC3, 0xA9, 0xE5, 0xA4, 0x89, 0xF0, 0x9F, 0x98, 0x80}), u"é変😀"},
      {"Shift_JIS bytes, one pair of them valid UTF-8", Bytes({0x95, 0xCF, 0x8D, 0x58}),
       u"\xDC95\u03CD"
       u"X"},
      {"lone continuation byte", Bytes({'a', 0x80, 'b'}),
       u"a\xDC80"
       u"b"},
      {"overlong slash", Bytes({0xC0, 0xAF}), u"\xDCC0\xDCAF"},
      {"overlong three bytes", Bytes({0xE0, 0x80, 0xAF}), u"\xDCE0\xDC80\xDCAF"},
      {"encoded surrogate", Bytes({0xED, 0xA0, 0x80}), u"\xDCED\xDCA0\xDC80"},
      {"beyond U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), u"\xDCF4\xDC90\xDC80\xDC80"},
      {"cut short at the end", Bytes({'x', 0xE5, 0xA4}), u"x\xDCE5\xDCA4"},
      {"cut short before ASCII", Bytes({0xE5, 'a'}),
       u"\xDCE5"
       u"a"},
      {"bytes never used", Bytes({0xFE, 0xFF, 0xF8}), u"\xDCFE\xDCFF\xDCF8"},
      {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TextFromUtf8(c.bytes), c.text);
    EXPECT_EQ(Utf8FromText(c.text), c.bytes);
  }
}

TEST(Win32Text, Utf8RoundTripGivesTheSameBytesForAnyInput) {
  std::string all;
  // The second byte runs from 0x70 to 0xC7, which takes in some ASCII, all continuation bytes and
  // the first lead bytes. Each one stands both after and before all 256 values of the first,
  // 67,584 bytes in all.
  for (int first = 0; first < 256; ++first)
    for (int second = 0x70; second < 0xC8; ++second) all += Bytes({first, second, first});
  // The fixed seed gives the same 65,536 bytes in each run, so a failure can be repeated.
  std::mt19937 random(4);
  std::string noise(1 << 16, '\0');
  for (char& b : noise) b = static_cast<char>(random() & 0xFF);
  for (const std::string* bytes : {&all, &noise}) EXPECT_EQ(Utf8FromText(TextFromUtf8(*bytes)), *bytes);
}

// Only U+DC80 to U+DCFF stand for carried bytes. Other lone surrogates have no UTF-8 form and
// become U+FFFD, whose bytes are EF BF BD, while the text around them is kept.
TEST(Win32Text, LoneSurrogatesWithoutAByteBecomeTheReplacementCharacter) {
  const std::string replacement = Bytes({0xEF, 0xBF, 0xBD});
  EXPECT_EQ(Utf8FromText(u"a\xD800"
                         u"b"),
            "a" + replacement + "b");
  EXPECT_EQ(Utf8FromText(u"\xDC41"), replacement);  // would stand for a byte below 0x80, which is always valid
  EXPECT_EQ(Utf8FromText(u"\xDBFF"), replacement);
}

class Win32CodePage : public ::testing::Test {
protected:
  void SetUp() override {
    // The expected bytes hold for code page 932 only. Skipping in SetUp keeps the test's body from
    // running on other systems.
    if (GetACP() != 932) GTEST_SKIP() << "the system's code page is " << GetACP() << ", not 932";
  }
};

TEST_F(Win32CodePage, LogTextBecomesShiftJis) {
  // Half-width katakana take one byte each in Shift_JIS, kanji and full-width letters two, so a
  // wrong width shows up as a different length.
  const struct {
    const char* label;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {"kanji", u"変更", Bytes({0x95, 0xCF, 0x8D, 0x58})},
      {"ASCII unchanged", u"[ C:\\A\\b.txt ]\r\n", "[ C:\\A\\b.txt ]\r\n"},
      {"ideographic space", u"　", Bytes({0x81, 0x40})},
      {"half-width katakana", u"ｱﾞ", Bytes({0xB1, 0xDE})},
      {"full-width letters", u"ＬＦＮ", Bytes({0x82, 0x6B, 0x82, 0x65, 0x82, 0x6D})},
      {"log message", u"　に変更しました",
       Bytes({0x81, 0x40, 0x82, 0xC9, 0x95, 0xCF, 0x8D, 0x58, 0x82, 0xB5, 0x82, 0xDC, 0x82, 0xB5, 0x82, 0xBD})},
      {"empty", u"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(CodePageFromText(c.text), c.bytes);
  }
}

TEST_F(Win32CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // No look-alike: é must not turn into e.
  const struct {
    const char* label;
    std::u16string text;
  } cases[] = {
      {"accented Latin", u"é"},
      {"Hangul", u"한"},
      {"character beyond the BMP", u"😀"},
      {"lone surrogate", u"\xDC80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The letters on both sides show that the replacement does not swallow its neighbours.
    const std::string bytes = CodePageFromText(u"a" + c.text + u"b");
    // With fewer than 3 bytes there would be nothing between the letters, and a size below 2 would
    // make size() - 2 wrap around.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.front(), 'a');
    EXPECT_EQ(bytes.back(), 'b');
    // The number of question marks is left open, because a character beyond the BMP is two UTF-16
    // units and may give one or two.
    EXPECT_EQ(bytes.substr(1, bytes.size() - 2).find_first_not_of('?'), std::string::npos) << bytes;
  }
}

}  // namespace
