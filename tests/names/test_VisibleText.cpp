// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the visible form of names: one line, nothing a terminal acts on, and the name can be read back.
#include "names/VisibleText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using names::TextFromVisible;
using names::VisibleText;

// One row serves both directions, so the visible form has to lead back to exactly this text.
struct VisibleCase {
  const char* name;
  std::u16string text;
  std::u16string visible;
};

class VisibleTextCases : public testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTextCases, ShowsAndReadsBack) {
  const VisibleCase& c = GetParam();
  EXPECT_EQ(VisibleText(c.text), c.visible);
  EXPECT_EQ(TextFromVisible(c.visible), c.text);
}

// A control below 0x20 is shown as U+2400 plus its value, so a newline, 0x0A, becomes U+240A;
// delete becomes U+2421. A C1 control becomes U+2426 and two hex digits, as in U+2426 "9B". A name
// that already holds one of these signs gets U+2426 before it, or reading back would turn it into
// a control. In the surrogate row the letter e is written \x65, because a plain e would be taken
// as one more digit of the hex escape before it.
INSTANTIATE_TEST_SUITE_P(
    Names, VisibleTextCases,
    testing::Values(
        VisibleCase{"plain_name_unchanged", u"readme.txt", u"readme.txt"},
        VisibleCase{"japanese_and_full_width_unchanged", u"ファイル　ａｂｃ.txt", u"ファイル　ａｂｃ.txt"},
        VisibleCase{"newline", u"a\nb.txt", u"a\u240Ab.txt"},
        VisibleCase{"carriage_return_line_feed", u"a\r\n.txt", u"a\u240D\u240A.txt"},
        VisibleCase{"tab", u"\tname", u"\u2409name"},
        VisibleCase{"nul_and_unit_separator", std::u16string(u"\0x\x1F", 3), u"\u2400x\u241F"},
        VisibleCase{"escape_sequence", u"\x1B[31mred", u"\u241B[31mred"}, VisibleCase{"delete", u"a\x7F", u"a\u2421"},
        VisibleCase{"c1_control_sequence_introducer", u"a\u009B2J", u"a\u24269B2J"},
        VisibleCase{"c1_next_line", u"\u0085", u"\u242685"},
        VisibleCase{"first_and_last_c1", u"\u0080\u009F", u"\u242680\u24269F"},
        VisibleCase{"no_break_space_is_no_control", u"a\u00A0b", u"a\u00A0b"},
        VisibleCase{"a_picture_already_in_the_name", u"\u240A.txt", u"\u2426\u240A.txt"},
        VisibleCase{"picture_of_delete_in_the_name", u"\u2421", u"\u2426\u2421"},
        VisibleCase{"the_escape_mark_in_the_name", u"\u2426", u"\u2426\u2426"},
        VisibleCase{"escape_mark_then_hex_digits", u"\u242685", u"\u2426\u242685"},
        VisibleCase{"picture_then_its_control", u"\u240A\n", u"\u2426\u240A\u240A"},
        VisibleCase{"other_control_pictures_unchanged", u"\u2420\u2422\u2423\u2424", u"\u2420\u2422\u2423\u2424"},
        VisibleCase{"surrogate_pair_unchanged", u"\U0001F600.txt", u"\U0001F600.txt"},
        VisibleCase{"lone_surrogates_of_a_name_not_utf8_unchanged", u"\xDC83\x65\xDC83X", u"\xDC83\x65\xDC83X"},
        VisibleCase{"empty", u"", u""}),
    [](const testing::TestParamInfo<VisibleCase>& info) { return std::string(info.param.name); });

TEST(VisibleText, NoControlCharacterIsLeftAndEveryUnitReadsBack) {
  // The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    // The neighbours a and b are hex digits themselves, so a reader that took too many characters
    // after an escape mark would damage them.
    const std::u16string text{u'a', static_cast<char16_t>(unit), u'b'};
    const std::u16string visible = VisibleText(text);
    for (const char16_t c : visible) {
      ASSERT_FALSE(c <= 0x1F || (c >= 0x7F && c <= 0x9F)) << "unit " << static_cast<unsigned>(unit);
    }
    ASSERT_EQ(TextFromVisible(visible), text) << "unit " << static_cast<unsigned>(unit);
  }
}

// Random names made of the characters that take part in the form: the form never loses the way back.
TEST(VisibleText, MixturesOfControlsPicturesAndMarksReadBack) {
  // The digits and letters at the end can follow U+2426 by chance and look like an escape, for
  // example U+2426 "9F", which must still read back as three characters when the name itself
  // contained them.
  const std::u16string alphabet =
      u"\n\x1F\x7F\u0085\u009B\u2400\u240A\u241F\u2421\u2426"
      u"09AFaf";
  std::mt19937 random(20240601);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    // Lengths run from 0 to 7, so the empty name takes part too.
    const int length = static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    ASSERT_EQ(TextFromVisible(VisibleText(text)), text);
  }
}

// The mark is an escape only before one of the signs it protects or before two hex digits that
// name a C1 control, 80 to 9F. In other places, such as at the end of the text or before a single
// digit, it is kept and nothing is lost.
TEST(TextFromVisible, AnEscapeMarkThatIntroducesNothingStandsForItself) {
  EXPECT_EQ(TextFromVisible(u"a\u2426"), u"a\u2426");
  EXPECT_EQ(TextFromVisible(u"\u2426x"), u"\u2426x");
  EXPECT_EQ(TextFromVisible(u"\u242620"), u"\u242620");  // 0x20 is no C1 control
  EXPECT_EQ(TextFromVisible(u"\u24269"), u"\u24269");
}

// The bytes of a name that is not UTF-8 as \xNN; a backslash beside them doubled, text without them as it was.
TEST(VisibleBytes, BytesAsHexAndTextAsVisibleText) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string shown;
  };
  // A byte that is not valid UTF-8 is held as a lone surrogate from U+DC80 on, and its low 8 bits
  // are shown: U+DC83 becomes \x83. Doubling the backslashes keeps a typed "\x83" apart from a
  // real byte, and is done only when the name has such bytes. The second half of a valid surrogate
  // pair does not count as one.
  const Case cases[] = {
      {"CP932 bytes", u"/d/\xDC83J\xDC83^.txt", u"/d/\\x83J\\x83^.txt"},
      {"a backslash beside bytes is doubled", u"a\\b\xDCFF", u"a\\\\b\\xFF"},
      {"without bytes a backslash stays", u"C:\\A\\b.txt", u"C:\\A\\b.txt"},
      {"a surrogate pair is text", u"\U0001F600\\", u"\U0001F600\\"},
      {"controls in their visible form", u"\n\xDC80", u"\u240A\\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(names::VisibleBytes(c.text), c.shown);
  }
}

}  // namespace
