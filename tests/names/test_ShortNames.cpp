// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the short-name conversions: the kept short name and the forced 8+3 name, in both path styles.
#include "names/ShortNames.h"
#include "tests/names/NameCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace namestest;

// ---- Name83Get -------------------------------------------------------------------------------------------------

struct CutCase {
  const char* name;
  PathStyle style;
  std::u16string path;
  std::u16string expected;
};
// gtest finds this overload by argument-dependent lookup and prints the case name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class Name83 : public testing::TestWithParam<CutCase> {};

TEST_P(Name83, CutsToEightPlusThree) {
  const CutCase& c = GetParam();
  EXPECT_EQ(names::Name83Get(c.path, c.style), c.expected);
}

// The base is cut to 8 characters and the extension to 3, then both are upper-cased:
// "verylongname.text" gives "VERYLONG.TEX". Half-width katakana count as one character each, so
// nine are cut to eight. A name that cannot be put in this form gives an empty string. The cut
// comes before the check, so a blank in ninth place does no harm, while the one in "my file.txt"
// refuses the name.
INSTANTIATE_TEST_SUITE_P(
    Both, Name83,
    testing::Values(CutCase{"LongBaseAndExtension", Win, u"C:\\A\\verylongname.text", u"C:\\A\\VERYLONG.TEX"},
                    CutCase{"LongExtension", Win, u"C:\\A\\longname.html", u"C:\\A\\LONGNAME.HTM"},
                    CutCase{"NoExtension", Win, u"C:\\A\\abc", u"C:\\A\\ABC"},
                    CutCase{"LongBaseNoExtension", Win, u"C:\\A\\abcdefghijk", u"C:\\A\\ABCDEFGH"},
                    CutCase{"AlreadyShort", Win, u"C:\\A\\README.TXT", u"C:\\A\\README.TXT"},
                    CutCase{"FolderSpellingKept", Win, u"C:\\Long dir\\abc.txt", u"C:\\Long dir\\ABC.TXT"},
                    CutCase{"FolderIsDriveRoot", Win, u"C:\\x.txt", u"C:\\X.TXT"},
                    CutCase{"HalfWidthKatakanaCut", Win, u"C:\\A\\ｶﾀｶﾅﾒｲｼｮｳ.txt", u"C:\\A\\ｶﾀｶﾅﾒｲｼｮ.TXT"},
                    CutCase{"SecondDot", Win, u"C:\\A\\a.b.c", u""},
                    CutCase{"NoDoubleExtension", Win, u"C:\\A\\src.tar.gz", u""},
                    CutCase{"Blank", Win, u"C:\\A\\my file.txt", u""},
                    CutCase{"BlankBeyondEighthIsCutAway", Win, u"C:\\A\\abcdefgh ij.txt", u"C:\\A\\ABCDEFGH.TXT"},
                    CutCase{"DotFile", Win, u"C:\\A\\.profile", u""}, CutCase{"TrailingDot", Win, u"C:\\A\\name.", u""},
                    CutCase{"Kanji", Win, u"C:\\A\\日本.txt", u""},
                    CutCase{"FullWidthLetters", Win, u"C:\\A\\ａｂ.txt", u""},
                    CutCase{"NoFileName", Win, u"C:\\A\\", u""}, CutCase{"Empty", Win, u"", u""},
                    CutCase{"PosixLongBaseAndExtension", Posix, u"/a/verylongname.text", u"/a/VERYLONG.TEX"},
                    CutCase{"PosixFolderIsRoot", Posix, u"/x.txt", u"/X.TXT"},
                    CutCase{"PosixFolderSpellingKept", Posix, u"/home/Long Dir/readme", u"/home/Long Dir/README"},
                    CutCase{"PosixBlank", Posix, u"/a/my file.txt", u""},
                    CutCase{"PosixBackslashInName", Posix, u"/a/b\\c.txt", u""}),
    CaseName<CutCase>);

// ---- SfnNameGet ------------------------------------------------------------------------------------------------

struct SfnCase {
  const char* name;
  PathStyle style;
  std::u16string path;
  // An absent value means that the lookup found no short form; an empty string is an answer
  // without a name. Both must lead to an empty result.
  std::optional<std::u16string> shortForm;
  std::u16string expected;
};
void PrintTo(const SfnCase& c, std::ostream* os) { *os << c.name; }

class SfnName : public testing::TestWithParam<SfnCase> {};

TEST_P(SfnName, TakesTheLastComponentOfTheShortForm) {
  const SfnCase& c = GetParam();
  // Recording the path shows that the lookup gets the caller's full path unchanged. The lambda
  // holds this variable by reference, so it has to be declared first and outlive the call.
  std::u16string asked;
  const names::ShortPathLookup lookup = [&](const std::u16string& path) {
    asked = path;
    return c.shortForm;
  };
  EXPECT_EQ(names::SfnNameGet(c.path, lookup, c.style), c.expected);
  // This also holds for the rows that expect an empty result, so the lookup must be asked there
  // too.
  EXPECT_EQ(asked, c.path);
}

// Only the last component of the short form is used, upper-cased and put behind the folder as the
// caller spelled it: "C:\PROGRA~1\LONGFI~1.TXT" for a file in "c:\Program Files" gives "c:\Program
// Files\LONGFI~1.TXT". In "CutAtNul" the length 20 is 15 characters of path, two NULs and "old";
// without it the string would end at the first NUL and the leftover text would not be tested.
INSTANTIATE_TEST_SUITE_P(
    Both, SfnName,
    testing::Values(
        SfnCase{"ShortNameUpperCased", Win, u"C:\\A\\readme.txt", u"C:\\A\\readme.txt", u"C:\\A\\README.TXT"},
        SfnCase{"LongNameGetsAlias", Win, u"C:\\A\\Long File Name.txt", u"C:\\A\\LONGFI~1.TXT", u"C:\\A\\LONGFI~1.TXT"},
        SfnCase{"FolderSpellingKept", Win, u"c:\\Program Files\\Long File Name.txt", u"C:\\PROGRA~1\\LONGFI~1.TXT",
                u"c:\\Program Files\\LONGFI~1.TXT"},
        SfnCase{"LowerCaseAlias", Win, u"C:\\A\\x y.txt", u"c:\\a\\xy~1.txt", u"C:\\A\\XY~1.TXT"},
        SfnCase{"FolderIsDriveRoot", Win, u"C:\\Long Name.txt", u"C:\\LONGNA~1.TXT", u"C:\\LONGNA~1.TXT"},
        SfnCase{"CutAtNul", Win, u"C:\\A\\Long.text", std::u16string(u"C:\\A\\LONG~1.TEX\0\0old", 20),
                u"C:\\A\\LONG~1.TEX"},
        SfnCase{"NoShortForm", Win, u"C:\\A\\gone.txt", std::nullopt, u""},
        SfnCase{"EmptyShortForm", Win, u"C:\\A\\gone.txt", u"", u""},
        SfnCase{"ShortFormWithoutName", Win, u"C:\\A\\x.txt", u"C:\\A\\", u""},
        SfnCase{"PosixAlias", Posix, u"/mnt/fat/Long Name.txt", u"/mnt/fat/LONGNA~1.TXT", u"/mnt/fat/LONGNA~1.TXT"},
        SfnCase{"PosixShortNameUpperCased", Posix, u"/mnt/fat/readme.txt", u"/mnt/fat/readme.txt",
                u"/mnt/fat/README.TXT"},
        SfnCase{"PosixFolderIsRoot", Posix, u"/readme", u"/readme", u"/README"},
        SfnCase{"PosixNoShortForm", Posix, u"/home/a/Long Name.txt", std::nullopt, u""}),
    CaseName<SfnCase>);

// What goes wrong in the lookup reaches the caller, never a made-up name.
TEST(SfnNameFailure, ALookupThatThrowsReachesTheCaller) {
  // The return type has to be written out: the body only throws, so it would be deduced as void
  // and the lambda would not convert to ShortPathLookup.
  const names::ShortPathLookup throwing = [](const std::u16string&) -> std::optional<std::u16string> {
    throw std::runtime_error("device gone");
  };
  EXPECT_THROW(names::SfnNameGet(u"C:\\A\\x.txt", throwing, Win), std::runtime_error);
  // An empty std::function throws bad_function_call when it is called, and SfnNameGet must let
  // that pass as well.
  EXPECT_THROW(names::SfnNameGet(u"C:\\A\\x.txt", names::ShortPathLookup(), Win), std::bad_function_call);
}

}  // namespace
