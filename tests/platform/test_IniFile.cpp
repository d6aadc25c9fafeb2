// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the settings file's INI text: reading hand-written files, escapes, and writing back.
#include "platform/posix/IniFile.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::IniFile;

// Checks the INI text format from both ends. A table of hand-written files goes through Parse and
// one Get each; the other tests build an IniFile with Set, or parse one, and compare what
// Serialise gives. Round trips tie the two halves together: what Serialise writes must parse back
// to the same values and then serialise to the same bytes. An expected nullopt means that the key
// is not found, which is a different result from a key with an empty value.
struct ReadCase {
  const char* name;
  std::string file;
  std::u16string section;
  std::u16string key;
  std::optional<std::u16string> expected;
};

// GoogleTest prints a failing parameter through this, so a failure shows the case's name instead
// of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsWhatTheFileSays) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(IniFile::Parse(c.file).Get(c.section, c.key), c.expected);
}

// The lambda at the end makes each row's name part of the test's name, so names must be unique and
// hold only letters, digits and underscores. In EscapedSurrogates the first two escapes join into
// U+1F600 while the third stays a lone unit. In BadEscapeSkipsTheLine the whole second line is
// dropped, so the earlier k=good still counts.
INSTANTIATE_TEST_SUITE_P(
    Files, IniRead,
    ::testing::Values(ReadCase{"Plain", "[S]\nk=v\n", u"S", u"k", u"v"},
                      ReadCase{"BlanksAroundKeyAndValue", "[S]\n  k \t=  v w \t\n", u"S", u"k", u"v w"},
                      ReadCase{"CrLfLines", "[S]\r\nk=v\r\n", u"S", u"k", u"v"},
                      ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[S]\nk=v\n", u"S", u"k", u"v"},
                      ReadCase{"NoFinalLineFeed", "[S]\nk=v", u"S", u"k", u"v"},
                      ReadCase{"EmptyValue", "[S]\nk=\n", u"S", u"k", u""},
                      ReadCase{"FirstEqualsSeparates", "[S]\nk=a=b\n", u"S", u"k", u"a=b"},
                      ReadCase{"SemicolonAndHashInValue", "[S]\nk=a;b#c\n", u"S", u"k", u"a;b#c"},
                      ReadCase{"LastOfTwoKeysCounts", "[S]\nk=1\nk=2\n", u"S", u"k", u"2"},
                      ReadCase{"SectionGivenTwice", "[S]\nk=1\n[T]\nk=x\n[S]\nj=2\n", u"S", u"k", u"1"},
                      ReadCase{"LetterCaseCounts", "[S]\nKey=v\n", u"S", u"key", std::nullopt},
                      ReadCase{"OtherSection", "[S]\nk=v\n[T]\n", u"T", u"k", std::nullopt},
                      ReadCase{"Escapes", "[S]\nk=\\sa\\\\b\\nc\\rd\\te\\u0001\\u3042\\s\n", u"S", u"k",
                               u" a\\b\nc\rd\te\u0001\u3042 "},
                      ReadCase{"EscapedSurrogates", "[S]\nk=\\uD83D\\uDE00\\uDC80\n", u"S", u"k", u"\U0001F600\xDC80"},
                      ReadCase{"EscapedNameCharacters", "[a\\u005Db]\n\\u003Bk\\u003D=v\n", u"a]b", u";k=", u"v"},
                      ReadCase{"Utf8Text", "[日本]\n名前=ＭＳ 明朝\n", u"日本", u"名前", u"ＭＳ 明朝"},
                      // Damaged lines are skipped, and the good ones around them still read.
                      ReadCase{"CommentLines", "; [S]\n# k=1\n[S]\n;k=2\nk=3\n", u"S", u"k", u"3"},
                      ReadCase{"LineWithoutEquals", "[S]\ngarbage\nk=v\n", u"S", u"k", u"v"},
                      ReadCase{"BadEscapeSkipsTheLine", "[S]\nk=good\nk=bad\\q\n", u"S", u"k", u"good"},
                      ReadCase{"TruncatedEscape", "[S]\nk=\\u12\n", u"S", u"k", std::nullopt},
                      ReadCase{"BackslashAtTheEnd", "[S]\nk=a\\\n", u"S", u"k", std::nullopt},
                      ReadCase{"NotUtf8", "[S]\nk=\xFF\nj=ok\n", u"S", u"j", u"ok"},
                      ReadCase{"NotUtf8Value", "[S]\nk=\xFF\n", u"S", u"k", std::nullopt},
                      ReadCase{"KeyBeforeAnyHeader", "k=v\n[S]\n", u"S", u"k", std::nullopt},
                      ReadCase{"KeysUnderADamagedHeader", "[S\nk=v\n", u"S", u"k", std::nullopt},
                      ReadCase{"NextHeaderAfterADamagedOne", "[S\nk=1\n[S]\nk=2\n", u"S", u"k", u"2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Any text written and read back is the same text, whatever it holds, as key, value or section name.
TEST(IniFile, AnyTextRoundTrips) {
  // Each text holds something the format could misread: blanks at the ends, separators, header and
  // comment signs, backslashes, line breaks, lone surrogates. The one with a NUL needs its length
  // given (3 + 1 + 6 = 10 units), or it would end at the NUL.
  const std::u16string texts[] = {
      u"",
      u" ",
      u"  lead",
      u"trail  ",
      u"\tboth\t",
      u"a=b",
      u"=",
      u";c",
      u"#d",
      u"[x]",
      u"]",
      u"back\\slash\\",
      u"\\n\\u0041 literally",
      u"line\nbreak",
      u"\r\n",
      std::u16string(u"nul\0inside", 10),
      u"\x01\x1F\x7F",
      u"ＭＳ 明朝",
      u"\U0001F600",
      u"\xDC80\xDCFF lone escapes",
      u"\xD800 lone high",
      u"\xDFFF",
  };
  IniFile file;
  // Two calls put each text in all three places: as key and value in one section, and as the name
  // of a section of its own.
  for (const std::u16string& text : texts) {
    file.Set(u"values", text, text);
    file.Set(text, u"key", text);
  }
  const std::string bytes = file.Serialise();
  // What is written is always valid UTF-8 (decoding leaves no lone surrogate), and has no line break but those
  // that end its lines.
  const std::u16string decoded = platform::TextFromUtf8(bytes);
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const bool high = decoded[i] >= 0xD800 && decoded[i] <= 0xDBFF;
    const bool low = decoded[i] >= 0xDC00 && decoded[i] <= 0xDFFF;
    ASSERT_FALSE(low) << "lone surrogate at " << i;
    if (high) {
      ASSERT_TRUE(i + 1 < decoded.size() && decoded[i + 1] >= 0xDC00 && decoded[i + 1] <= 0xDFFF);
      // Steps over the low half of the pair, which the check at the head of the loop would
      // otherwise take for a lone one.
      ++i;
    }
  }
  // One of the texts is CR LF; a raw CR at the end of a line would be read back as part of the
  // line end and lost.
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  const IniFile again = IniFile::Parse(bytes);
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(platform::Utf8FromText(text));
    EXPECT_EQ(again.Get(u"values", text), std::optional<std::u16string>(text));
    EXPECT_EQ(again.Get(text, u"key"), std::optional<std::u16string>(text));
  }
  EXPECT_EQ(again.Serialise(), bytes);
}

// Only what would be misread is escaped: blanks at the ends of a value, backslashes, line feeds,
// and an equals sign in a key. In a value the equals sign stays, because the first one on the line
// has already separated the key.
TEST(IniFile, WritesReadableLinesWithFewEscapes) {
  IniFile file;
  file.Set(u"Morvane2", u"Filter", u"*.*");
  file.Set(u"Morvane2", u"Font_Name", u"ＭＳ 明朝");
  file.Set(u"Morvane2", u"Dir_In", u" C:\\a=b;c ");
  file.Set(u"Other", u"k=", u"two\nlines");
  EXPECT_EQ(file.Serialise(),
            "[Morvane2]\nFilter=*.*\nFont_Name=ＭＳ 明朝\nDir_In=\\sC:\\\\a=b;c\\s\n"
            "\n[Other]\nk\\u003D=two\\nlines\n");
}

// Comments and damaged lines stay where they were when the file is written back; changes go where Get looks.
TEST(IniFile, KeepsCommentsAndDamagedLinesWhenWritingBack) {
  IniFile file = IniFile::Parse("; my settings\n[S]\n# about k\nk=1\ngarbage\nk=2\n[broken\nx=1\n[T]\nj=1\n");
  // The last k counts in a lookup, so k=2 is the line that changes; changing k=1 would leave Get
  // still giving 2.
  file.Set(u"S", u"k", u"3");
  file.Set(u"S", u"new", u"n");
  file.Set(u"U", u"u", u"u");
  // The new key goes to the end of its own section, before the damaged header, and the new section
  // to the end of the file. A blank line is put before each header, the damaged one too.
  EXPECT_EQ(file.Serialise(),
            "; my settings\n\n[S]\n# about k\nk=1\ngarbage\nk=3\nnew=n\n\n[broken\nx=1\n\n[T]\nj=1\n\n[U]\nu=u\n");
  // A second pass must not add more blank lines, or the file would grow with every save.
  EXPECT_EQ(IniFile::Parse(file.Serialise()).Serialise(), file.Serialise());
}

// Found by fuzzing: a kept line ending in CR, and a byte order mark that is not the file's first bytes.
TEST(IniFile, KeptLinesSurviveEverySaveUnchanged) {
  // A kept line ending in CR, written with a bare LF, would look like a CR LF line and lose its CR
  // at the next read. A kept byte order mark that came to stand first in the saved file would be
  // dropped in the same way.
  const std::string inputs[] = {
      "a\r\r\n[S]\nk=v\n",
      "[S]\n# note\r\r\nk=v\n",
      "\xEF\xBB\xBF\xEF\xBB\xBF[s]\nk=v\n",
      "\n\xEF\xBB\xBF[s]\nk=v\n",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const IniFile first = IniFile::Parse(input);
    const IniFile second = IniFile::Parse(first.Serialise());
    EXPECT_EQ(second.Serialise(), first.Serialise());
    // The inputs name their section S or s and letter case counts, so both are asked for. Only
    // agreement between the two reads is checked, not a fixed value.
    EXPECT_EQ(second.Get(u"s", u"k"), first.Get(u"s", u"k"));
    EXPECT_EQ(second.Get(u"S", u"k"), first.Get(u"S", u"k"));
  }
}

TEST(IniFile, RemoveSectionAndClear) {
  // S comes in two blocks with T between them; removing it has to take both, which the lookup of m
  // checks.
  IniFile file = IniFile::Parse("[S]\nk=1\n[T]\nj=1\n[S]\nm=1\n");
  file.RemoveSection(u"S");
  EXPECT_EQ(file.Get(u"S", u"k"), std::nullopt);
  EXPECT_EQ(file.Get(u"S", u"m"), std::nullopt);
  EXPECT_EQ(file.Get(u"T", u"j"), std::optional<std::u16string>(u"1"));
  EXPECT_FALSE(file.Empty());
  file.Clear();
  EXPECT_TRUE(file.Empty());
  EXPECT_EQ(file.Serialise(), "");
}

}  // namespace
