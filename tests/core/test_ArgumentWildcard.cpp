// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the wildcards of command-line paths: every match in the file pane's order, the spelling kept.
#include "core/ArgumentWildcard.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;

// Builds a folder of small files, hands ExpandWildcard a path whose last component is a pattern,
// and compares the full paths it returns, order included. The table-driven cases share one set of
// files; two single tests cover wildcards in a folder's name and a folder that does not exist.
constexpr char16_t kSeparator = names::Separator(names::NativeStyle);

struct WildcardCase {
  const char* name;
  std::u16string pattern;               // the last component
  std::vector<std::u16string> matches;  // names, in order
};

class Wildcards : public testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcards, ListsEveryMatchSortedByNameWithoutLetterCase) {
  const WildcardCase& c = GetParam();
  TempFolder folder;
  // Written out of order and in mixed letter case, so a plain code unit sort would put D.TXT
  // before b.TXT and fail.
  for (const auto* name : {u"D.TXT", u"b.TXT", u"A.TXT", u"c.txt", u"日本語.TXT", u"other.doc", u"ab"}) {
    folder.Write(name, "x");
  }
  // The folder's name fits *.TXT, so its absence from the results shows that folders are skipped.
  folder.MakeFolder(u"sub.TXT");
  const std::u16string path = folder.Text() + kSeparator + c.pattern;
  EXPECT_TRUE(core::HoldsWildcard(path));
  std::vector<std::u16string> expected;
  for (const auto& name : c.matches) expected.push_back(folder.Text() + kSeparator + name);
  EXPECT_EQ(core::ExpandWildcard(path), expected);
}

// The question mark stands for exactly one character: ?.txt takes A.TXT but not 日本語.TXT, which has
// three before the dot.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Wildcards,
    testing::Values(WildcardCase{"StarDotExt", u"*.TXT", {u"A.TXT", u"b.TXT", u"c.txt", u"D.TXT", u"日本語.TXT"}},
                    WildcardCase{"QuestionMark", u"?.txt", {u"A.TXT", u"b.TXT", u"c.txt", u"D.TXT"}},
                    WildcardCase{"NoMatch", u"*.xls", {}},
                    WildcardCase{"StarAloneSkipsFolders",
                                 u"*",
                                 {u"A.TXT", u"ab", u"b.TXT", u"c.txt", u"D.TXT", u"other.doc", u"日本語.TXT"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wildcards, OnlyTheLastComponentCounts) {
  EXPECT_FALSE(core::HoldsWildcard(std::u16string(u"a*b") + kSeparator + u"c.txt"));
  EXPECT_FALSE(core::HoldsWildcard(u"plain.txt"));
  EXPECT_TRUE(core::HoldsWildcard(u"*.txt"));
}

TEST(Wildcards, AFolderThatIsNotThereMatchesNothing) {
  TempFolder folder;
  EXPECT_TRUE(core::ExpandWildcard(folder.Text() + kSeparator + u"gone" + kSeparator + u"*.txt").empty());
}

}  // namespace
