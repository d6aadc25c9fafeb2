// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the list decoder: byte order marks, UTF-16LE, line ends, CP932 lines, and lists fed in any pieces.
#include "platform/ListReader.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ListCase {
  const char* name;
  std::string bytes;
  char separator;
  std::vector<std::u16string> entries;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c) { return out << c.name; }

// Feeds the list in pieces of the given size, so that a mark or a unit split between two reads is tried too.
std::vector<std::u16string> Decode(const std::string& bytes, char separator, std::size_t piece) {
  std::vector<std::u16string> entries;
  platform::ListDecoder decoder(separator);
  const auto sink = [&entries](std::u16string entry) {
    entries.push_back(std::move(entry));
    return true;
  };
  for (std::size_t i = 0; i < bytes.size(); i += piece) {
    EXPECT_TRUE(decoder.Feed(std::string_view(bytes).substr(i, piece), sink));
  }
  EXPECT_TRUE(decoder.Finish(sink));
  return entries;
}

// UTF-16LE with its mark, from text.
std::string Utf16Le(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// 日本語.TXT and 表.txt in CP932: 表 is 95 5C, whose trail byte is a backslash.
const std::string kCp932Line = "\x93\xFA\x96\x7B\x8C\xEA.TXT";
const std::string kCp932Table = "\x95\x5C.txt";

// On Windows the ANSI code page of the test setup (CP932) reads them; POSIX keeps the bytes as names hold them.
#ifdef _WIN32
const std::u16string kCp932Text = u"日本語.TXT";
const std::u16string kCp932TableText = u"表.txt";
#else
const std::u16string kCp932Text = platform::TextFromNative(kCp932Line);
const std::u16string kCp932TableText = platform::TextFromNative(kCp932Table);
#endif

class ListDecoding : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListDecoding, GivesEveryEntryWhateverThePieces) {
  const ListCase& c = GetParam();
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1 << 16}}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(Decode(c.bytes, c.separator, piece), c.entries);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListDecoding,
    ::testing::Values(
        ListCase{"Utf8Lf", "a.txt\n日本語.TXT\n", '\n', {u"a.txt", u"日本語.TXT"}},
        ListCase{"Utf8CrLfNoLastLineEnd", "a.txt\r\n日本語.TXT", '\n', {u"a.txt", u"日本語.TXT"}},
        ListCase{"Utf8Mark", "\xEF\xBB\xBF日本語.TXT\r\nb\r\n", '\n', {u"日本語.TXT", u"b"}},
        ListCase{"EmptyLinesPassedOver", "\n\r\na\n\n", '\n', {u"a"}},
        ListCase{"Utf16LeMarkCrLf", Utf16Le(u"日本語.TXT\r\n《b》\r\n"), '\n', {u"日本語.TXT", u"《b》"}},
        // 《 is U+300A: its low byte is a line feed, which only a byte-wise split would cut at.
        ListCase{"Utf16LeUnitHoldingLineFeedByte", Utf16Le(u"\u300A\n"), '\n', {u"\u300A"}},
        ListCase{"Utf16LeNul", Utf16Le(std::u16string(u"a\r\0b\0", 5)), '\0', {u"a\r", u"b"}},
        ListCase{"Utf16LeCutWithinAUnit", Utf16Le(u"ab").substr(0, 5), '\n', {u"a"}},
        ListCase{"Cp932Lines",
                 kCp932Line + "\r\n" + kCp932Table + "\r\nplain\r\n",
                 '\n',
                 {kCp932Text, kCp932TableText, u"plain"}},
        ListCase{"Cp932AndUtf8Mixed", "日本語.TXT\n" + kCp932Line + "\n", '\n', {u"日本語.TXT", kCp932Text}},
        ListCase{"NulKeepsCarriageReturnsAndLineFeeds", std::string("a\r\nb\0c\0", 7), '\0', {u"a\r\nb", u"c"}},
        ListCase{"ShorterThanAMark", "\xEF", '\n', {platform::TextFromListEntry("\xEF")}},
        ListCase{"OnlyAMark", "\xFF\xFE", '\n', {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListDecoding, StopsWhenTheSinkSaysSo) {
  platform::ListDecoder decoder('\n');
  int seen = 0;
  const auto sink = [&seen](std::u16string) { return ++seen < 2; };
  EXPECT_FALSE(decoder.Feed("a\nb\nc\n", sink));
  EXPECT_EQ(seen, 2);
}

}  // namespace
