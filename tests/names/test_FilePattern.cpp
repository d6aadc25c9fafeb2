// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the file-name patterns: wildcards, letter case, "*.*", several pieces and refused patterns.
#include "names/FilePattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using names::PathStyle;

// The label becomes the gtest name of the case, so it has to be unique within the table and made
// of letters, digits and underscores only.
struct MatchCase {
  const char* label;
  std::u16string pattern;
  std::u16string name;
  bool matches;
};

class FilePatternMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(FilePatternMatch, AgainstName) {
  const MatchCase& c = GetParam();
  // Both styles must give the same answer for a row, so a pattern that one style refuses, such as
  // "a:b" under Windows, cannot go into this table.
  for (PathStyle style : {PathStyle::Posix, PathStyle::Windows}) {
    EXPECT_EQ(names::MatchesFilePattern(c.name, c.pattern, style), c.matches)
        << "style " << (style == PathStyle::Posix ? "posix" : "windows");
  }
}

// A trailing ".*" also accepts a name without a dot, so "*.*" takes "Makefile" and "readme.*"
// takes "README" but not "readmex". In "*.txt" the dot is literal, which is why "atxt" fails. A
// question mark stands for exactly one character, and the pattern has to cover the whole name:
// "a?c" fails on "abc.txt".
INSTANTIATE_TEST_SUITE_P(
    Table, FilePatternMatch,
    testing::Values(
        MatchCase{"StarDotStarPlain", u"*.*", u"a.txt", true}, MatchCase{"StarDotStarNoDot", u"*.*", u"Makefile", true},
        MatchCase{"StarDotStarDotFirst", u"*.*", u".profile", true},
        MatchCase{"StarDotStarJapanese", u"*.*", u"日本語ファイル", true},
        MatchCase{"ExtAnyCase", u"*.txt", u"A.TXT", true}, MatchCase{"ExtPatternUpper", u"*.TXT", u"notes.txt", true},
        MatchCase{"ExtOther", u"*.txt", u"a.doc", false}, MatchCase{"ExtOnlyAtEnd", u"*.txt", u"a.txt.bak", false},
        MatchCase{"ExtNeedsDot", u"*.txt", u"atxt", false}, MatchCase{"QuestionOne", u"a?c", u"abc", true},
        MatchCase{"QuestionCase", u"a?c", u"AXC", true}, MatchCase{"QuestionNotZero", u"a?c", u"ac", false},
        MatchCase{"QuestionNotTwo", u"a?c", u"abbc", false}, MatchCase{"QuestionWholeName", u"a?c", u"abc.txt", false},
        MatchCase{"TwoPiecesFirst", u"*.txt;*.doc", u"x.txt", true},
        MatchCase{"TwoPiecesSecond", u"*.txt;*.doc", u"Y.DOC", true},
        MatchCase{"TwoPiecesNeither", u"*.txt;*.doc", u"z.xls", false},
        MatchCase{"PieceWithBlank", u"*.txt; *.doc", u"y.doc", true},
        MatchCase{"EmptyPieceIgnored", u"*.txt;;", u"y.txt", true},
        MatchCase{"NameDotStarNoExt", u"readme.*", u"README", true},
        MatchCase{"NameDotStarExt", u"readme.*", u"readme.md", true},
        MatchCase{"NameDotStarOther", u"readme.*", u"readmex", false},
        MatchCase{"StarsBackTrack", u"*a*b*c", u"xxaxxbxxbxxc", true},
        MatchCase{"StarsBackTrackFail", u"*a*b*c", u"xxaxxbxxbxx", false},
        MatchCase{"Literal", u"Exact.Name", u"exact.name", true},
        MatchCase{"FullWidthLetters", u"ａｂｃ.*", u"ＡＢＣ.txt", true},
        MatchCase{"GreekAndCyrillic", u"αβ*я", u"ΑΒγЯ", true}, MatchCase{"KanaNotFolded", u"あ*", u"ア.txt", false}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.label); });

// Validity is expected per style because Windows refuses characters that Posix allows in a name.
struct ValidCase {
  const char* label;
  std::u16string pattern;
  bool posixValid;
  bool windowsValid;
};

class FilePatternValidity : public testing::TestWithParam<ValidCase> {};

TEST_P(FilePatternValidity, ByStyle) {
  const ValidCase& c = GetParam();
  EXPECT_EQ(names::IsValidFilePattern(c.pattern, PathStyle::Posix), c.posixValid);
  EXPECT_EQ(names::IsValidFilePattern(c.pattern, PathStyle::Windows), c.windowsValid);
  // A refused pattern must match no name at all instead of falling back to a literal comparison;
  // this is checked for the Posix style.
  if (!c.posixValid) {
    EXPECT_FALSE(names::MatchesFilePattern(u"anything", c.pattern, PathStyle::Posix));
  }
}

// The "Nul" row passes the length 3 explicitly, since a string built from the bare literal would
// end before the NUL and test just "a". A pattern made only of separators and blanks counts as
// empty and is refused, although an empty piece beside a real one is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, FilePatternValidity,
    testing::Values(ValidCase{"Default", u"*.*", true, true}, ValidCase{"Several", u"*.txt;*.doc", true, true},
                    ValidCase{"Empty", u"", false, false}, ValidCase{"OnlySeparators", u" ; ;", false, false},
                    ValidCase{"Slash", u"sub/*.txt", false, false}, ValidCase{"Backslash", u"C:\\*.txt", true, false},
                    ValidCase{"Colon", u"a:b", true, false}, ValidCase{"Pipe", u"*.txt|*.doc", true, false},
                    ValidCase{"AngleBrackets", u"<*>", true, false}, ValidCase{"Quote", u"\"*.txt\"", true, false},
                    ValidCase{"Control", std::u16string(u"a\x01*"), true, false},
                    ValidCase{"Nul", std::u16string(u"a\0b", 3), false, false},
                    ValidCase{"JapaneseLiteral", u"写真*.jpg", true, true}),
    [](const testing::TestParamInfo<ValidCase>& info) { return std::string(info.param.label); });

// The blank after the semicolon and the upper case are ignored in matching but must survive in
// Text().
TEST(FilePattern, ParseKeepsTheTextAsTyped) {
  const auto pattern = names::FilePattern::Parse(u"*.TXT; *.doc", PathStyle::Posix);
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->Text(), u"*.TXT; *.doc");
}

// The first name holds no "b", so the match has to fail. A matcher that retried every earlier star
// would try a huge number of ways to spread eight letters over 5000 positions and would not finish
// in useful time.
TEST(FilePattern, LongNameAgainstManyStarsFinishes) {
  const std::u16string name(5000, u'a');
  EXPECT_FALSE(names::MatchesFilePattern(name, u"*a*a*a*a*a*a*a*a*b", PathStyle::Posix));
  EXPECT_TRUE(names::MatchesFilePattern(name + u"b", u"*a*a*a*a*a*a*a*a*b", PathStyle::Posix));
}

}  // namespace
