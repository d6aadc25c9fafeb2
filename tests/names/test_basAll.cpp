// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the path helpers, the case conversions and the 8.3 test, in both path styles.
#include "names/CaseMap.h"
#include "names/basAll.h"
#include "tests/names/NameCases.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace namestest;

// ---- FileNamePart, DirNamePart, FolderWithSeparator -------------------------------------------------------

struct PartsCase {
  // PrintTo() prints this label for the case, so it should single out one row of the table.
  const char* name;
  PathStyle style;
  std::u16string path;
  // Empty when the path holds no separator of the given style, even if it looks like a bare file
  // name: x.txt gives an empty string.
  std::u16string file;
  // Carries no trailing separator unless the folder is the root, since C: without its backslash
  // would mean the current folder of that drive.
  std::u16string dir;
  // The folder with exactly one separator at its end, ready to have a name appended. An empty
  // folder gives the bare separator.
  std::u16string folder;
};
// gtest finds this overload by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be shown as a dump of the struct's bytes. The other
// PrintTo() overloads below serve their own case types in the same way.
void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

class PathParts : public testing::TestWithParam<PartsCase> {};

TEST_P(PathParts, SplitsFolderAndName) {
  const PartsCase& c = GetParam();
  EXPECT_EQ(names::FileNamePart(c.path, c.style), c.file);
  EXPECT_EQ(names::DirNamePart(c.path, c.style), c.dir);
  EXPECT_EQ(names::FolderWithSeparator(c.path, c.style), c.folder);
}

// Each style knows one separator, so a slash in a Windows path and a backslash in a POSIX path
// belong to the name. A Windows path given in POSIX style thus has no separator, and its name and
// folder are both empty.
INSTANTIATE_TEST_SUITE_P(
    Both, PathParts,
    testing::Values(PartsCase{"WinFileInRoot", Win, u"C:\\x.txt", u"x.txt", u"C:\\", u"C:\\"},
                    PartsCase{"WinFileInFolder", Win, u"C:\\A\\x.txt", u"x.txt", u"C:\\A", u"C:\\A\\"},
                    PartsCase{"WinDeepFolder", Win, u"C:\\A\\B\\C\\x", u"x", u"C:\\A\\B\\C", u"C:\\A\\B\\C\\"},
                    PartsCase{"WinTrailingSeparator", Win, u"C:\\A\\", u"", u"C:\\A", u"C:\\A\\"},
                    PartsCase{"WinDriveRoot", Win, u"C:\\", u"", u"C:\\", u"C:\\"},
                    PartsCase{"WinSlashIsPartOfName", Win, u"C:\\A\\b/c.txt", u"b/c.txt", u"C:\\A", u"C:\\A\\"},
                    PartsCase{"WinNetworkPath", Win, u"\\\\server\\share\\x", u"x", u"\\\\server\\share",
                              u"\\\\server\\share\\"},
                    PartsCase{"WinNoSeparator", Win, u"x.txt", u"", u"", u"\\"},
                    PartsCase{"WinEmpty", Win, u"", u"", u"", u"\\"},
                    PartsCase{"PosixFileInRoot", Posix, u"/x.txt", u"x.txt", u"/", u"/"},
                    PartsCase{"PosixFileInFolder", Posix, u"/a/x.txt", u"x.txt", u"/a", u"/a/"},
                    PartsCase{"PosixTrailingSeparator", Posix, u"/a/", u"", u"/a", u"/a/"},
                    PartsCase{"PosixRoot", Posix, u"/", u"", u"/", u"/"},
                    PartsCase{"PosixBackslashIsPartOfName", Posix, u"/a/b\\c.txt", u"b\\c.txt", u"/a", u"/a/"},
                    PartsCase{"PosixGivenWindowsPath", Posix, u"C:\\A\\x.txt", u"", u"", u"/"},
                    PartsCase{"PosixNonAsciiName", Posix, u"/写真/日本.txt", u"日本.txt", u"/写真", u"/写真/"}),
    CaseName<PartsCase>);

// ---- ShortDispPath ---------------------------------------------------------------------------------------------

struct DispCase {
  const char* name;
  PathStyle style;
  std::u16string path;
  // Equal to path where no cut is expected; otherwise the first two and last two pieces with ...
  // between them.
  std::u16string shown;
};
void PrintTo(const DispCase& c, std::ostream* os) { *os << c.name; }

class ShortDisp : public testing::TestWithParam<DispCase> {};

// Pieces are what lies between separators, empty ones included. C:\A\B\d.txt has four and stays
// whole, while C:\A\B\C\d.txt has five and becomes C:\A\...\C\d.txt. The number of pieces decides
// and not the length: that result has 16 characters, the input 14.
TEST_P(ShortDisp, CutsFromFivePieces) {
  const DispCase& c = GetParam();
  EXPECT_EQ(names::ShortDispPath(c.path, c.style), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Both, ShortDisp,
    testing::Values(DispCase{"WinFourPiecesUnchanged", Win, u"C:\\A\\B\\d.txt", u"C:\\A\\B\\d.txt"},
                    DispCase{"WinFivePieces", Win, u"C:\\A\\B\\C\\d.txt", u"C:\\A\\...\\C\\d.txt"},
                    DispCase{"WinManyPieces", Win, u"C:\\1\\2\\3\\4\\5\\6\\x.txt", u"C:\\1\\...\\6\\x.txt"},
                    DispCase{"WinEmptyLastPieceCounts", Win, u"C:\\A\\B\\C\\", u"C:\\A\\...\\C\\"},
                    DispCase{"WinFourWithEmptyLast", Win, u"C:\\A\\B\\", u"C:\\A\\B\\"},
                    DispCase{"WinNoSeparator", Win, u"name.txt", u"name.txt"},
                    DispCase{"WinSlashesAreNoPieces", Win, u"C:\\a/b/c/d/e", u"C:\\a/b/c/d/e"},
                    DispCase{"Empty", Win, u"", u""},
                    DispCase{"PosixFivePieces", Posix, u"/a/b/c/d.txt", u"/a/.../c/d.txt"},
                    DispCase{"PosixFourPiecesUnchanged", Posix, u"/a/b/d.txt", u"/a/b/d.txt"},
                    DispCase{"PosixEmptyLastPieceCounts", Posix, u"/a/b/c/", u"/a/.../c/"},
                    DispCase{"PosixBackslashesAreNoPieces", Posix, u"/a\\b\\c\\d\\e", u"/a\\b\\c\\d\\e"}),
    CaseName<DispCase>);

// Fixes both sides of the upper limit: 256 pieces are still shortened, 257 come back unchanged.
// Both styles are tried because their roots are spelled differently yet count as one piece each.
TEST(ShortDispLimit, PathsBeyondTheTableAreShownWhole) {
  struct Row {
    PathStyle style;
    int pieces;
    bool cut;
  };
  for (const Row& row : {Row{Win, 256, true}, Row{Win, 257, false}, Row{Posix, 256, true}, Row{Posix, 257, false}}) {
    SCOPED_TRACE(testing::Message() << (row.style == Win ? "Windows " : "POSIX ") << row.pieces << " pieces");
    const char16_t sep = names::Separator(row.style);
    // First piece the root, last piece the name: pieces - 2 folders between them.
    std::u16string path = row.style == Win ? u"C:\\" : u"/";
    // For 256 pieces this adds 254 folders, and the root and the name make up the rest. The
    // u16string around the literal is needed: a plain u"d" + sep would be pointer arithmetic and
    // not concatenation.
    for (int i = 0; i < row.pieces - 2; ++i) path += std::u16string(u"d") + sep;
    path += u"x.txt";
    const std::u16string shown = names::ShortDispPath(path, row.style);
    if (row.cut) {
      const std::u16string root = row.style == Win ? u"C:\\" : u"/";
      // Since the folders are all named d, the expected text is the same however many were left
      // out.
      EXPECT_EQ(shown, root + u"d" + sep + u"..." + sep + u"d" + sep + u"x.txt");
    } else {
      EXPECT_EQ(shown, path);
    }
  }
}

// ---- BaseNamePart, ExtNamePart -----------------------------------------------------------------------------

struct SplitCase {
  const char* name;
  PathStyle style;
  std::u16string path;
  // Lets the .tar.gz, .tar.z and .tar.bz2 family count as one extension. It has no effect on
  // .lzh.zip.
  bool tar;
  // Does the same for one archive inside another, such as .lzh.zip and .zip.lzh, and leaves the
  // tar family alone. The OnlyArcOn and OnlyTarOn rows show that neither flag stands in for the
  // other.
  bool arc;
  std::u16string base;
  // Includes its leading dot, so a name ending in a dot has the extension "." and a name without a
  // dot has an empty one.
  std::u16string ext;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class BaseAndExt : public testing::TestWithParam<SplitCase> {};

TEST_P(BaseAndExt, SplitsAtTheRightDot) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(names::BaseNamePart(c.path, c.tar, c.arc, c.style), c.base);
  EXPECT_EQ(names::ExtNamePart(c.path, c.tar, c.arc, c.style), c.ext);
}

// A double extension needs its own dot in front, so tar.gz is the base tar with .gz. Letter case
// is ignored for ASCII alone: the dotless ı upper-cases to I, so a comparison through UpperChars()
// would take .zıp for .zip, and the DotlessI row guards against that. Dots in folder names play no
// part.
INSTANTIATE_TEST_SUITE_P(
    Both, BaseAndExt,
    testing::Values(SplitCase{"TarGz", Win, u"C:\\A\\src.tar.gz", true, true, u"src", u".tar.gz"},
                    SplitCase{"TarGzFlagsOff", Win, u"C:\\A\\src.tar.gz", false, false, u"src.tar", u".gz"},
                    SplitCase{"TarGzOnlyArcOn", Win, u"C:\\A\\src.tar.gz", false, true, u"src.tar", u".gz"},
                    SplitCase{"TarZ", Win, u"C:\\A\\a.tar.z", true, false, u"a", u".tar.z"},
                    SplitCase{"TarBz2ShortestBase", Win, u"C:\\A\\x.TAR.BZ2", true, true, u"x", u".TAR.BZ2"},
                    SplitCase{"MixedCaseTail", Win, u"C:\\A\\Src.Tar.Gz", true, false, u"Src", u".Tar.Gz"},
                    SplitCase{"LzhZip", Win, u"C:\\A\\pkg.LZH.zip", true, true, u"pkg", u".LZH.zip"},
                    SplitCase{"LzhZipOnlyTarOn", Win, u"C:\\A\\pkg.lzh.zip", true, false, u"pkg.lzh", u".zip"},
                    SplitCase{"ZipLzh", Win, u"C:\\A\\p.zip.lzh", false, true, u"p", u".zip.lzh"},
                    SplitCase{"NotInList", Win, u"C:\\A\\a.b.gz", true, true, u"a.b", u".gz"},
                    SplitCase{"GzAloneIsNoDouble", Win, u"C:\\A\\tar.gz", true, true, u"tar", u".gz"},
                    SplitCase{"DotlessIIsNoAsciiI", Win, u"C:\\A\\pkg.z\u0131p.zip", true, true, u"pkg.z\u0131p",
                              u".zip"},
                    SplitCase{"InnerDotFirst", Win, u"C:\\A\\.tar.gz", true, true, u".tar", u".tar.gz"},
                    SplitCase{"NoDot", Win, u"C:\\A\\README", true, true, u"README", u""},
                    SplitCase{"DotFile", Win, u"C:\\A\\.profile", false, false, u"", u".profile"},
                    SplitCase{"TrailingDot", Win, u"C:\\A\\name.", false, false, u"name", u"."},
                    SplitCase{"DotOnlyInFolder", Win, u"C:\\A.B\\file", true, true, u"file", u""},
                    SplitCase{"NoFileName", Win, u"C:\\A.B\\", true, true, u"", u""},
                    SplitCase{"NonAscii", Win, u"C:\\A\\日本語.テキスト", false, false, u"日本語", u".テキスト"},
                    SplitCase{"PosixTarGz", Posix, u"/a/src.tar.gz", true, true, u"src", u".tar.gz"},
                    SplitCase{"PosixTarGzFlagsOff", Posix, u"/a/src.tar.gz", false, false, u"src.tar", u".gz"},
                    SplitCase{"PosixInnerDotFirst", Posix, u"/.tar.gz", true, true, u".tar", u".tar.gz"},
                    SplitCase{"PosixDotFile", Posix, u"/home/.profile", false, false, u"", u".profile"},
                    SplitCase{"PosixDotOnlyInFolder", Posix, u"/a.b/file", false, false, u"file", u""},
                    SplitCase{"PosixBackslashInName", Posix, u"/a/x\\y.txt", false, false, u"x\\y", u".txt"}),
    CaseName<SplitCase>);

// ---- UpperNameGet, LowerNameGet ------------------------------------------------------------------------------

struct NameCase {
  // The other test file has a NameCase of its own. The unnamed namespaces keep the two types apart
  // when both files are linked into one program.
  const char* name;
  PathStyle style;
  std::u16string path;
  // The whole path after UpperNameGet(), with the folder exactly as given.
  std::u16string upper;
  std::u16string lower;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class CaseOfName : public testing::TestWithParam<NameCase> {};

// The folder has to come back letter for letter, because on a file system that distinguishes case
// a changed folder name would point elsewhere. The extension belongs to the file name here, so
// abc.Txt turns into ABC.TXT or abc.txt.
TEST_P(CaseOfName, ConvertsTheFileNameOnly) {
  const NameCase& c = GetParam();
  EXPECT_EQ(names::UpperNameGet(c.path, c.style), c.upper);
  EXPECT_EQ(names::LowerNameGet(c.path, c.style), c.lower);
}

INSTANTIATE_TEST_SUITE_P(
    Both, CaseOfName,
    testing::Values(NameCase{"WinFolderKept", Win, u"C:\\Dir\\abc.Txt", u"C:\\Dir\\ABC.TXT", u"C:\\Dir\\abc.txt"},
                    NameCase{"WinRootOneSeparator", Win, u"C:\\x.Txt", u"C:\\X.TXT", u"C:\\x.txt"},
                    NameCase{"WinKeptLetters", Win, u"C:\\A\\ａβд.Txt", u"C:\\A\\ａβд.TXT", u"C:\\A\\ａβд.txt"},
                    NameCase{"WinKeptCapitals", Win, u"C:\\A\\ＡΒД.Txt", u"C:\\A\\ＡΒД.TXT", u"C:\\A\\ＡΒД.txt"},
                    NameCase{"WinLatin1", Win, u"C:\\A\\ÉtÉ.txt", u"C:\\A\\ÉTÉ.TXT", u"C:\\A\\été.txt"},
                    NameCase{"WinKanji", Win, u"C:\\A\\日本語.txt", u"C:\\A\\日本語.TXT", u"C:\\A\\日本語.txt"},
                    NameCase{"WinNoFileName", Win, u"C:\\A\\", u"C:\\A\\", u"C:\\A\\"},
                    NameCase{"PosixFolderKept", Posix, u"/Dir/abc.Txt", u"/Dir/ABC.TXT", u"/Dir/abc.txt"},
                    NameCase{"PosixRootOneSeparator", Posix, u"/x", u"/X", u"/x"},
                    NameCase{"PosixBackslashInName", Posix, u"/a/b\\c.Txt", u"/a/B\\C.TXT", u"/a/b\\c.txt"}),
    CaseName<NameCase>);

// ---- UpperChars, LowerChars ------------------------------------------------------------------------------------

struct CharsCase {
  const char* name;
  std::u16string text;
  std::u16string upper;
  std::u16string lower;
};
void PrintTo(const CharsCase& c, std::ostream* os) { *os << c.name; }

class CaseOfText : public testing::TestWithParam<CharsCase> {};

// Each UTF-16 unit maps to one unit, so the text keeps its length. That is why ß stays ß in the
// upper direction, where the full Unicode mapping would give SS, although ẞ does become ß in the
// lower one.
TEST_P(CaseOfText, MapsCharacterByCharacter) {
  const CharsCase& c = GetParam();
  EXPECT_EQ(names::UpperChars(c.text), c.upper);
  EXPECT_EQ(names::LowerChars(c.text), c.lower);
}

// Converting there and back need not restore the text: the Kelvin sign lowers to k, and k does not
// raise to it again. What counts is whether the source character is in a kept range, not the
// result: ϐ lies outside and rises to Β, while ς lies inside and stays. Supplementary letters take
// two surrogate units, each of which maps to itself.
INSTANTIATE_TEST_SUITE_P(
    Mappings, CaseOfText,
    testing::Values(CharsCase{"AsciiSmall", u"abc.txt", u"ABC.TXT", u"abc.txt"},
                    CharsCase{"AsciiCapital", u"ABC.TXT", u"ABC.TXT", u"abc.txt"},
                    CharsCase{"AsciiSymbols", u"@[`{~ 09", u"@[`{~ 09", u"@[`{~ 09"},
                    CharsCase{"KeptSmall", u"ａｂｃｚαβγωабвя", u"ａｂｃｚαβγωабвя", u"ａｂｃｚαβγωабвя"},
                    CharsCase{"KeptCapital", u"ＡＢＣＺΑΒΓΩАБВЯ", u"ＡＢＣＺΑΒΓΩАБВЯ", u"ＡＢＣＺΑΒΓΩАБВЯ"},
                    CharsCase{"Latin1", u"éäÿÉÄŸ", u"ÉÄŸÉÄŸ", u"éäÿéäÿ"}, CharsCase{"SharpS", u"ßẞ", u"ßẞ", u"ßß"},
                    CharsCase{"GreekOutsideKept", u"άΆϐ", u"ΆΆΒ", u"άάϐ"},
                    CharsCase{"FinalSigmaKept", u"ς", u"ς", u"ς"},
                    CharsCase{"CyrillicOutsideKept", u"ёЁ", u"ЁЁ", u"ёё"},
                    CharsCase{"TitleCaseDigraph", u"ǅ", u"Ǆ", u"ǆ"}, CharsCase{"DottedAndDotless", u"İı", u"İI", u"iı"},
                    CharsCase{"KelvinSign", u"\u212A", u"\u212A", u"k"},
                    CharsCase{"FarTargets", u"ɐⱯɜꞫ", u"ⱯⱯꞫꞫ", u"ɐɐɜɜ"},
                    CharsCase{"RomanAndCircled", u"ⅰⓐⅠⒶ", u"ⅠⒶⅠⒶ", u"ⅰⓐⅰⓐ"},
                    CharsCase{"KanaUnchanged", u"ｱかカ日", u"ｱかカ日", u"ｱかカ日"},
                    CharsCase{"SupplementaryLetterUnchanged", u"\U00010428\U00010400", u"\U00010428\U00010400",
                              u"\U00010428\U00010400"},
                    CharsCase{"Empty", u"", u"", u""}),
    CaseName<CharsCase>);

// The small letters UpperChars() must leave alone: full-width a to z, Greek U+03B1 to U+03C9 and
// Cyrillic U+0430 to U+044F, both ends included. Neighbours outside are converted, such as ё at
// U+0451. The ranges are written out here so that the test does not lean on the code it checks.
bool KeptByUpper(char16_t c) {
  return (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0x03B1 && c <= 0x03C9) || (c >= 0x0430 && c <= 0x044F);
}
// The capital counterpart for LowerChars(). The two sets are not interchangeable: a full-width
// capital is listed here and not in KeptByUpper().
bool KeptByLower(char16_t c) {
  return (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0x0391 && c <= 0x03A9) || (c >= 0x0410 && c <= 0x042F);
}

// Checks the string functions against the single-unit ones. They differ by design in the kept
// ranges: UpperChar() follows Unicode and turns ａ into Ａ, while UpperChars() has to leave it.
TEST(CaseOfEveryUnit, KeepsLengthKeptRangesAndSurrogates) {
  std::u16string all(0x10000, u'\0');
  // Index and code unit are equal, so upper[i] is the result for unit i. The string starts with
  // NUL, which the functions must treat as ordinary text, and it has U+DBFF directly before
  // U+DC00, so a valid surrogate pair is covered as well as lone halves.
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<char16_t>(i);
  const std::u16string upper = names::UpperChars(all);
  const std::u16string lower = names::LowerChars(all);
  // The loop below indexes both results by position in the input, so equal lengths must be certain
  // before it starts.
  ASSERT_EQ(upper.size(), all.size());
  ASSERT_EQ(lower.size(), all.size());
  // Ends the loop after ten reports, which show a pattern without flooding the log.
  int wrong = 0;
  for (std::size_t i = 0; i < all.size() && wrong < 10; ++i) {
    const char16_t c = all[i];
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    const char16_t expectUpper = (KeptByUpper(c) || surrogate) ? c : names::UpperChar(c);
    const char16_t expectLower = (KeptByLower(c) || surrogate) ? c : names::LowerChar(c);
    if (upper[i] != expectUpper || lower[i] != expectLower) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<int>(c) << ": upper U+" << static_cast<int>(upper[i])
                    << ", lower U+" << static_cast<int>(lower[i]);
      ++wrong;
    }
  }
}

#ifndef MORVANE2_UNICODE_DATA
// Default used when the build does not define the macro itself; a build can point it to a copy of
// the database elsewhere.
#define MORVANE2_UNICODE_DATA "/usr/share/unicode/UnicodeData.txt"
#endif

// The generated ranges against the database they came from: every unit, both directions.
TEST(CaseOfEveryUnit, MatchesTheUnicodeSimpleMappings) {
  std::ifstream data(MORVANE2_UNICODE_DATA);
  // A machine without the database gives a skipped test and not a failed one. GTEST_SKIP() also
  // returns from the test, so nothing below runs on an unopened stream.
  if (!data) GTEST_SKIP() << "no " << MORVANE2_UNICODE_DATA << " (Debian package unicode-data)";
  std::vector<char16_t> upper(0x10000), lower(0x10000);
  // Both tables start with each unit mapped to itself. That is the right expectation for
  // characters whose row gives no mapping and for units that have no row.
  for (std::size_t i = 0; i < upper.size(); ++i) upper[i] = lower[i] = static_cast<char16_t>(i);
  // Accepts code points that fit one unit and are not surrogate halves. It is applied to the
  // source and to the target, because a mapping that leaves this range cannot be held in a
  // char16_t.
  auto single = [](unsigned long cp) { return cp <= 0xFFFF && (cp < 0xD800 || cp > 0xDFFF); };
  std::string line;
  int rows = 0;
  while (std::getline(data, line)) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    // getline() yields no empty field after a final semicolon. A database row has 15 fields, and
    // when the last one is empty, as it is for the letter A, 14 come out. Hence the limit of 14 in
    // the next check, which still guarantees that indexes 12 and 13 exist.
    for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
    if (fields.size() < 14) continue;
    const unsigned long cp = std::stoul(fields[0], nullptr, 16);
    // Has to come before the assignments, since cp indexes tables of 0x10000 entries.
    if (!single(cp)) continue;
    ++rows;
    // Field 12 holds the simple upper-case mapping in hex and field 13 the lower-case one. The
    // test for empty must come first, because std::stoul throws on an empty string. The row for
    // 0041 has an empty field 12 and 0061 in field 13, so upper[0x41] stays 0x41 and lower[0x41]
    // becomes 0x61.
    if (!fields[12].empty() && single(std::stoul(fields[12], nullptr, 16)))
      upper[cp] = static_cast<char16_t>(std::stoul(fields[12], nullptr, 16));
    if (!fields[13].empty() && single(std::stoul(fields[13], nullptr, 16)))
      lower[cp] = static_cast<char16_t>(std::stoul(fields[13], nullptr, 16));
  }
  // With a short or empty file most units would keep their identity mapping, and correct
  // conversions would be reported as wrong. This stops the test with the real cause.
  ASSERT_GT(rows, 10000) << "UnicodeData.txt looks truncated";
  int wrong = 0;
  for (std::size_t i = 0; i < upper.size() && wrong < 10; ++i) {
    const char16_t c = static_cast<char16_t>(i);
    // Compares the single-unit functions, which have no kept ranges, so full-width, Greek and
    // Cyrillic letters must follow the database here.
    if (names::UpperChar(c) != upper[i] || names::LowerChar(c) != lower[i]) {
      ADD_FAILURE() << "U+" << std::hex << i << ": upper U+" << static_cast<int>(names::UpperChar(c)) << " expected U+"
                    << static_cast<int>(upper[i]) << ", lower U+" << static_cast<int>(names::LowerChar(c))
                    << " expected U+" << static_cast<int>(lower[i]);
      ++wrong;
    }
  }
}

// ---- LongPathGet -----------------------------------------------------------------------------------------------

// Directory entries by the spelling a caller may use; the value is the name as the file system stores it.
const std::map<std::u16string, std::u16string> kEntries = {
    {u"c:\\progra~1", u"Program Files"},
    {u"c:\\progra~1\\x.txt", u"X.txt"},
    {u"C:\\A", u"A"},
    {u"c:\\a", u"A"},
    {u"c:\\a\\b", u"Bee"},
    {u"c:\\a\\b\\file.TXT", u"File.txt"},
    {u"C:\\N", std::u16string(u"Name\0junk", 9)},
    {u"C:\\E", u""},
    {u"/home", u"home"},
    {u"/home/ann", u"Ann"},
    {u"/home/ann/x\\y.txt", u"x\\y.txt"},
    {u"/home/ann/*", u"* literal"},
};

struct LongCase {
  const char* name;
  PathStyle style;
  std::u16string path;
  // An empty string means that no long path could be given, either because the path was refused or
  // because an entry was missing.
  std::u16string expected;
  // The exact paths expected to reach the lookup, in order. They keep the caller's spelling: after
  // c:\a is answered with A, the next question is still c:\a\b and not C:\A\b.
  std::vector<std::u16string> lookups;
};
void PrintTo(const LongCase& c, std::ostream* os) { *os << c.name; }

class LongPath : public testing::TestWithParam<LongCase> {};

// Follows a path through the lookup one component at a time. For c:\a\b\file.TXT the answers A,
// Bee and File.txt are joined behind the drive, whose letter is raised to upper case, giving
// C:\A\Bee\File.txt.
TEST_P(LongPath, LooksUpEachComponentOnce) {
  const LongCase& c = GetParam();
  std::vector<std::u16string> asked;
  const names::EntryLookup lookup = [&](const std::u16string& path) -> std::optional<std::u16string> {
    // Recorded before the search, so a question that finds nothing is in the list too.
    asked.push_back(path);
    const auto found = kEntries.find(path);
    if (found == kEntries.end()) return std::nullopt;
    return found->second;
  };
  EXPECT_EQ(names::LongPathGet(c.path, lookup, c.style), c.expected);
  // Compares order and number as well as content, so a repeated lookup, or one made after a
  // missing entry, fails the case even when the resulting path is right.
  EXPECT_EQ(asked, c.lookups);
}

// Rows with an empty lookup list and an empty result are refused from their form alone: network,
// relative and drive-relative paths, and paths of the other style. A double separator is noticed
// on reaching the empty component, after C:\A was already asked. A stored name ends at its first
// NUL, so the nine units of Name\0junk count as Name, and an empty stored name counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Both, LongPath,
    testing::Values(LongCase{"WinDriveRoot", Win, u"c:\\", u"C:\\", {}},
                    LongCase{"WinShortSpelling",
                             Win,
                             u"c:\\progra~1\\x.txt",
                             u"C:\\Program Files\\X.txt",
                             {u"c:\\progra~1", u"c:\\progra~1\\x.txt"}},
                    LongCase{"WinStoredLetterCase",
                             Win,
                             u"c:\\a\\b\\file.TXT",
                             u"C:\\A\\Bee\\File.txt",
                             {u"c:\\a", u"c:\\a\\b", u"c:\\a\\b\\file.TXT"}},
                    LongCase{"WinMissingFile", Win, u"C:\\A\\missing.txt", u"", {u"C:\\A", u"C:\\A\\missing.txt"}},
                    LongCase{"WinMissingFolderStops", Win, u"C:\\Z\\x.txt", u"", {u"C:\\Z"}},
                    LongCase{"WinTrailingSeparatorDropped", Win, u"C:\\A\\", u"C:\\A", {u"C:\\A"}},
                    LongCase{"WinDoubleSeparator", Win, u"C:\\A\\\\x", u"", {u"C:\\A"}},
                    LongCase{"WinNameCutAtNul", Win, u"C:\\N", u"C:\\Name", {u"C:\\N"}},
                    LongCase{"WinEmptyNameIsMissing", Win, u"C:\\E", u"", {u"C:\\E"}},
                    LongCase{"WinNetworkPath", Win, u"\\\\server\\share\\x", u"", {}},
                    LongCase{"WinRelativePath", Win, u"A\\x.txt", u"", {}},
                    LongCase{"WinDriveRelative", Win, u"C:x.txt", u"", {}},
                    LongCase{"WinDriveOnly", Win, u"C:", u"", {}},
                    LongCase{"WinGivenPosixPath", Win, u"/home", u"", {}}, LongCase{"Empty", Win, u"", u"", {}},
                    LongCase{"PosixRoot", Posix, u"/", u"/", {}},
                    LongCase{"PosixStoredSpelling",
                             Posix,
                             u"/home/ann/x\\y.txt",
                             u"/home/Ann/x\\y.txt",
                             {u"/home", u"/home/ann", u"/home/ann/x\\y.txt"}},
                    LongCase{"PosixTrailingSeparatorDropped", Posix, u"/home/", u"/home", {u"/home"}},
                    LongCase{"PosixMissing", Posix, u"/home/bob", u"", {u"/home", u"/home/bob"}},
                    LongCase{"PosixAsteriskIsLiteral",
                             Posix,
                             u"/home/ann/*",
                             u"/home/Ann/* literal",
                             {u"/home", u"/home/ann", u"/home/ann/*"}},
                    LongCase{"PosixDoubleSeparator", Posix, u"/home//ann", u"", {u"/home"}},
                    LongCase{"PosixRelativePath", Posix, u"home/ann", u"", {}},
                    LongCase{"PosixGivenWindowsPath", Posix, u"C:\\A", u"", {}}),
    CaseName<LongCase>);

// Up to 256 components are resolved; one more gives an empty result even though every entry
// exists. 255 folders and a file name make exactly 256. A trailing separator uses up a place too:
// 256 folders followed by one are refused, while 255 are accepted.
TEST(LongPathDepth, GivesUpBeyond256Components) {
  struct Row {
    PathStyle style;
    int folders;  // components between the root and the last one
    bool trailingSeparator;
    bool found;
  };
  const Row rows[] = {
      {Win, 255, false, true}, {Win, 256, false, false},  {Win, 255, true, true},
      {Win, 256, true, false}, {Posix, 255, false, true}, {Posix, 256, false, false},
  };
  // Every entry exists and is stored as spelled.
  const names::EntryLookup echo = [](const std::u16string& path) -> std::optional<std::u16string> {
    // Returns the text after the last separator of either style. This suits both kinds of rows
    // because no component here contains a slash or a backslash.
    return path.substr(path.find_last_of(u"\\/") + 1);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.style == Win ? "Windows " : "POSIX ") << row.folders << " folders"
                                    << (row.trailingSeparator ? ", trailing separator" : ""));
    const char16_t sep = names::Separator(row.style);
    std::u16string path = row.style == Win ? u"C:" : u"";
    // The separator goes in front of each folder because the start, C: or nothing, has none.
    for (int i = 0; i < row.folders; ++i) path += sep + std::u16string(u"d");
    path += row.trailingSeparator ? std::u16string(1, sep) : sep + std::u16string(u"x.txt");
    // LongPathGet() drops a trailing separator, so the expected path is one unit shorter than the
    // input in those rows.
    const std::u16string expected = row.trailingSeparator ? path.substr(0, path.size() - 1) : path;
    EXPECT_EQ(names::LongPathGet(path, echo, row.style), row.found ? expected : u"");
  }
}

// The names are pure: what goes wrong in the lookup they are given reaches the caller, never a made-up result.
TEST(LongPathFailure, ALookupThatThrowsReachesTheCaller) {
  const names::EntryLookup throwing = [](const std::u16string&) -> std::optional<std::u16string> {
    throw std::runtime_error("device gone");
  };
  // The path must be a full one with at least one component below the root, otherwise no lookup
  // would be made and nothing could be thrown.
  EXPECT_THROW(names::LongPathGet(u"C:\\A\\x.txt", throwing, Win), std::runtime_error);
  EXPECT_THROW(names::LongPathGet(u"/a/x.txt", throwing, Posix), std::runtime_error);
  // A default-constructed std::function throws bad_function_call when it is called, so an unset
  // lookup shows up as an exception and cannot be mistaken for a missing file.
  EXPECT_THROW(names::LongPathGet(u"C:\\A\\x.txt", names::EntryLookup(), Win), std::bad_function_call);
}

// ---- Is83Name, Is83Char ----------------------------------------------------------------------------------------

struct Name83Case {
  const char* name;
  PathStyle style;
  std::u16string path;
  // Judges the file name alone, so a long folder name with blanks does not make it false.
  bool valid;
};
void PrintTo(const Name83Case& c, std::ostream* os) { *os << c.name; }

class Is83 : public testing::TestWithParam<Name83Case> {};

// A valid name has one to eight legal characters, optionally followed by one dot and one to three
// more. ABCDEFGH.TXT just fits, while a ninth character in front or a fourth behind the dot makes
// it false. Small letters are accepted.
TEST_P(Is83, JudgesTheFileName) {
  const Name83Case& c = GetParam();
  EXPECT_EQ(names::Is83Name(c.path, c.style), c.valid);
}

// If there is a dot, neither side may be empty, which rules out name. and .profile, and a second
// dot is refused as well. Half-width katakana count as one character each and are legal, kanji and
// full-width letters are not. A path without a file name is false, including a Windows path read
// in POSIX style.
INSTANTIATE_TEST_SUITE_P(Both, Is83,
                         testing::Values(Name83Case{"Upper", Win, u"C:\\A\\README.TXT", true},
                                         Name83Case{"LowerIsLegal", Win, u"C:\\A\\readme.txt", true},
                                         Name83Case{"NoExtension", Win, u"C:\\A\\readme", true},
                                         Name83Case{"EightAndThree", Win, u"C:\\A\\ABCDEFGH.TXT", true},
                                         Name83Case{"NineCharacterBase", Win, u"C:\\A\\abcdefghi.txt", false},
                                         Name83Case{"OneCharacterExtension", Win, u"C:\\A\\A.B", true},
                                         Name83Case{"FourCharacterExtension", Win, u"C:\\A\\a.text", false},
                                         Name83Case{"SecondDot", Win, u"C:\\A\\a.b.c", false},
                                         Name83Case{"Blank", Win, u"C:\\A\\A B.TXT", false},
                                         Name83Case{"BlankInExtension", Win, u"C:\\A\\AB.T T", false},
                                         Name83Case{"Plus", Win, u"C:\\A\\A+B.TXT", false},
                                         Name83Case{"TildeAndDigit", Win, u"C:\\A\\LONGFI~1.TXT", true},
                                         Name83Case{"HalfWidthKatakana", Win, u"C:\\A\\ｱｲｳ.TXT", true},
                                         Name83Case{"HalfWidthExtension", Win, u"C:\\A\\AB.ｱｲｳ", true},
                                         Name83Case{"Kanji", Win, u"C:\\A\\日本.TXT", false},
                                         Name83Case{"FullWidthLetters", Win, u"C:\\A\\ＡＢ.TXT", false},
                                         Name83Case{"TrailingDot", Win, u"C:\\A\\name.", false},
                                         Name83Case{"DotFile", Win, u"C:\\A\\.profile", false},
                                         Name83Case{"FolderNotJudged", Win, u"C:\\Long Folder Name\\A.TXT", true},
                                         Name83Case{"NoFileName", Win, u"C:\\A\\", false},
                                         Name83Case{"PosixUpper", Posix, u"/a/README.TXT", true},
                                         Name83Case{"PosixNineCharacterBase", Posix, u"/a/abcdefghi.txt", false},
                                         Name83Case{"PosixBackslashIsIllegal", Posix, u"/a/A\\B.TXT", false},
                                         Name83Case{"PosixFileInRoot", Posix, u"/X.TXT", true},
                                         Name83Case{"PosixGivenWindowsPath", Posix, u"C:\\A\\X.TXT", false}),
                         CaseName<Name83Case>);

// Rows sit on both sides of each edge, so a range that is off by one shows up: the blank is
// refused and ! accepted, U+FF60 refused and U+FF61 accepted, U+FF9F accepted and U+FFA0 refused.
TEST(Is83CharSet, BoundariesOfTheLegalRanges) {
  struct Row {
    char16_t c;
    bool legal;
  };
  // The dot is not legal as a character, although a name may contain one: Is83Name() has to treat
  // it as the divider before the extension and not pass it through this test.
  const Row rows[] = {
      {u'\0', false}, {u'\x1F', false},   {u' ', false},      {u'!', true},       {u'"', false},    {u'#', true},
      {u')', true},   {u'*', false},      {u'+', false},      {u',', false},      {u'-', true},     {u'.', false},
      {u'/', false},  {u'0', true},       {u'9', true},       {u':', false},      {u';', false},    {u'<', false},
      {u'=', false},  {u'>', false},      {u'?', false},      {u'@', true},       {u'A', true},     {u'Z', true},
      {u'[', false},  {u'\\', false},     {u']', false},      {u'^', true},       {u'_', true},     {u'`', true},
      {u'a', true},   {u'{', true},       {u'}', true},       {u'~', true},       {u'\x7F', false}, {u'é', false},
      {u'あ', false}, {u'ア', false},     {u'Ａ', false},     {u'\uFF60', false}, {u'｡', true},     {u'ｱ', true},
      {u'ﾟ', true},   {u'\uFFA0', false}, {u'\xD800', false},
  };
  for (const Row& row : rows) {
    // The cast prints the code as a number, which keeps control characters and the lone surrogate
    // readable in the failure message.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(row.c));
    EXPECT_EQ(names::Is83Char(row.c), row.legal);
  }
}

}  // namespace
