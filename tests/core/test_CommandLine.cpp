// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the command-line split: quotes, blanks, empty tokens, failures, and the "/U" switch.
#include "core/CommandLine.h"

#include "core/ArgumentWildcard.h"
#include "core/FileNames.h"
#include "core/Session.h"
#include "names/PathStyle.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;

// "%" in a case stands for the folder with its separator.
std::u16string Expand(const std::u16string& pattern, const TempFolder& folder) {
  // Paths have to be absolute to be accepted, and the temporary folder is known only at run time,
  // so the table cannot spell them out.
  const std::u16string prefix = folder.Text() + names::Separator(names::NativeStyle);
  std::u16string text;
  for (char16_t c : pattern) {
    if (c == u'%') {
      text += prefix;
    } else {
      text += c;
    }
  }
  return text;
}

// One command line with what the split should return and leave in the list. The return value and
// the entries are separate: a line whose paths are all skipped still gives true with no entries.
struct SplitCase {
  const char* name;
  std::u16string text;
  bool ok;
  std::vector<std::u16string> entries;  // names in the folder, in list order
};

class CommandLineSplitCases : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplitCases, SplitsAsTheRulesSay) {
  const SplitCase& c = GetParam();
  TempFolder folder;
  for (const auto* name : {u"a.txt", u"b.txt", u"a b.txt", u"c.txt"}) folder.Write(name, "x");
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session(ui, settings);
  // A stale entry, so that every case, the empty text included, also proves that the split clears
  // the list first.
  session.targets.ListInAdd(u"left over from before");

  EXPECT_EQ(core::CommandLineSplit(session, Expand(c.text, folder)), c.ok);
  std::vector<std::u16string> entries;
  for (int i = 0; i < session.targets.Count(); ++i) entries.push_back(session.targets.Entry(i));
  std::vector<std::u16string> expected;
  for (const auto& name : c.entries) expected.push_back(folder.TextOf(name));
  EXPECT_EQ(entries, expected);
  // Skipped paths and an unmatched quote are both silent; the message box is kept for a full list.
  EXPECT_TRUE(ui.messages.empty());
}

// Without quotes, "%a b.txt" splits into the folder's "a", which does not exist, and the relative
// "b.txt", so nothing is added although b.txt is there. A quote opens a quoted path only at the
// start of a token: in %a.txt"x" it is an ordinary character and no such file exists. An unmatched
// quote at the very end still drops the two good paths before it.
INSTANTIATE_TEST_SUITE_P(
    Split, CommandLineSplitCases,
    testing::Values(SplitCase{"empty", u"", true, {}}, SplitCase{"one", u"%a.txt", true, {u"a.txt"}},
                    SplitCase{"two", u"%a.txt %b.txt", true, {u"a.txt", u"b.txt"}},
                    SplitCase{"blanks_in_a_row", u"  %a.txt   %b.txt  ", true, {u"a.txt", u"b.txt"}},
                    SplitCase{"quoted_blank", u"\"%a b.txt\"", true, {u"a b.txt"}},
                    SplitCase{"unquoted_blank_is_two_tokens", u"%a b.txt", true, {}},
                    SplitCase{"quoted_then_text_without_blank", u"\"%a b.txt\"%c.txt", true, {u"a b.txt", u"c.txt"}},
                    SplitCase{"empty_quotes_skipped", u"\"\" %a.txt", true, {u"a.txt"}},
                    SplitCase{"quote_inside_a_token_is_a_character", u"%a.txt\"x\" %b.txt", true, {u"b.txt"}},
                    SplitCase{"tab_belongs_to_the_token", u"%a.txt\t%b.txt", true, {}},
                    SplitCase{"missing_file_skipped", u"%missing.txt %a.txt", true, {u"a.txt"}},
                    SplitCase{"relative_path_skipped", u"a.txt %b.txt", true, {u"b.txt"}},
                    SplitCase{"the_same_file_twice", u"%a.txt %a.txt", true, {u"a.txt"}},
                    SplitCase{"unmatched_quote_empties_everything", u"%a.txt \"%b.txt", false, {}},
                    SplitCase{"unmatched_quote_at_the_end", u"%a.txt %b.txt \"", false, {}},
                    SplitCase{"folder_skipped", u"% %a.txt", true, {u"a.txt"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(CommandLineSplit, AFullListFailsWithTheMessageAndEmptiesTheList) {
  TempFolder folder;
  std::u16string text;
  // The names run from f0.txt to f1000.txt, 1001 files, so the last one is the first that does not
  // fit.
  for (int i = 0; i < 1001; ++i) {
    const std::string digits = std::to_string(i);
    std::u16string name(digits.begin(), digits.end());
    name = u"f" + name + u".txt";
    folder.Write(name, digits);
    // The blank after the last path is harmless, since blanks in a row or at the end add no token.
    text += folder.TextOf(name) + u" ";
  }
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session(ui, settings);
  EXPECT_FALSE(core::CommandLineSplit(session, text));
  EXPECT_EQ(session.targets.Count(), 0);
  EXPECT_EQ(ui.messages, std::vector<std::u16string>{u"一度で実行できるファイル数は最大１０００までです。"});
}

// One command line's paths share the long form of their folder: paths that leave it and come back, spell it
// with "." and "..", or in another letter case, must still each add what their own long form is.
TEST(CommandLineSplit, PathsOfSeveralFoldersAddTheLongFormOfEach) {
  TempFolder folder;
  folder.MakeFolder(u"Sub");
  for (const auto* name : {u"a.txt", u"b.txt"}) folder.Write(name, "x");
  const std::u16string sep(1, names::Separator(names::NativeStyle));
  folder.Write(u"Sub" + sep + u"d.txt", "d");
  // The order matters: each path moves to another folder, or spells it another way, than the one
  // before. A long form remembered for the previous folder and used wrongly would show up as a
  // wrong entry.
  const std::vector<std::u16string> given = {
      folder.TextOf(u"a.txt"),
      folder.TextOf(u"Sub" + sep + u"d.txt"),
      folder.TextOf(u"Sub" + sep + u"." + sep + u".." + sep + u"b.txt"),
      folder.TextOf(u"SUB" + sep + u"D.TXT"),  // the same file where letter case is not told apart, else none
      folder.TextOf(u"Sub" + sep + u"none.txt"),
      folder.TextOf(u"Sub" + sep + u".." + sep + u"Sub" + sep + u"d.txt"),
      folder.TextOf(u"a.txt"),
  };
  std::u16string text;
  std::vector<std::u16string> expected;
  for (const auto& path : given) {
    // Quoted so that a blank in the temporary folder's own path could not split it.
    text += u"\"" + path + u"\" ";
    // Asks for each path by itself, with nothing shared between calls, and so gives the reference
    // for the split. An empty result means that there is no such file, as with none.txt.
    const std::u16string longPath = core::LongPathGet(path);
    // The list takes a file once and keeps its first place, so the expectation does the same.
    if (!longPath.empty() && std::find(expected.begin(), expected.end(), longPath) == expected.end()) {
      expected.push_back(longPath);
    }
  }
  // a.txt, Sub's d.txt and b.txt must be there on every system; without this check, a LongPathGet
  // that returned nothing would let an empty list pass.
  ASSERT_GE(expected.size(), 3u);
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session(ui, settings);
  EXPECT_TRUE(core::CommandLineSplit(session, text));
  std::vector<std::u16string> entries;
  for (int i = 0; i < session.targets.Count(); ++i) entries.push_back(session.targets.Entry(i));
  EXPECT_EQ(entries, expected);
}

TEST(CommandLine, PathInAddTakesReadableFilesOnly) {
  TempFolder folder;
  folder.Write(u"a.txt", "a");
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session(ui, settings);
  // True here does not mean that the path was added: a missing file is skipped and the caller may
  // go on. The count of 1 below tells the two apart.
  EXPECT_TRUE(core::PathInAdd(session, folder.TextOf(u"missing")));
  EXPECT_TRUE(core::PathInAdd(session, folder.TextOf(u"a.txt")));
  EXPECT_EQ(session.targets.Count(), 1);
}

// The silent run and the target list of the windowed program take every match of a wildcard on Windows.
TEST(CommandLine, AWildcardAddsEveryMatchAndANoMatchIsLogged) {
  if (!core::kArgumentWildcards) GTEST_SKIP() << "only Windows leaves wildcards to the program";
  TempFolder folder;
  for (const auto* name : {u"D.TXT", u"b.TXT", u"A.TXT", u"c.doc"}) folder.Write(name, "x");
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session(ui, settings);
  const std::u16string none = folder.TextOf(u"*.xls");
  // One pattern is quoted and one is not, so both kinds of token are seen to expand.
  EXPECT_TRUE(core::CommandLineSplit(session, u"\"" + folder.TextOf(u"*.TXT") + u"\" " + none));
  std::vector<std::u16string> entries;
  for (int i = 0; i < session.targets.Count(); ++i) entries.push_back(session.targets.Entry(i));
  // The matches are sorted without regard to letter case, so b.TXT stands between A.TXT and D.TXT,
  // and c.doc is left out.
  EXPECT_EQ(entries,
            (std::vector<std::u16string>{folder.TextOf(u"A.TXT"), folder.TextOf(u"b.TXT"), folder.TextOf(u"D.TXT")}));
  // Two lines for the pattern without a match, its path in brackets and the reason; the pattern
  // that matched logs nothing.
  ASSERT_EQ(session.log.Count(), 2);
  EXPECT_EQ(session.log.Line(0), u"[ " + none + u" ]");
  EXPECT_EQ(session.log.Line(1), core::NoMatchText());
}

// The comparison is exact apart from letter case: a blank on either side, quotes, a dash or
// full-width characters make the text an ordinary argument. This keeps the question about deleting
// the settings from appearing by accident.
TEST(CommandLine, OnlyTheSwitchAloneInAnyCaseIsTheUninstallSwitch) {
  const struct {
    std::u16string text;
    bool isSwitch;
  } cases[] = {
      {u"/U", true},   {u"/u", true},  {u"/U ", false}, {u" /U", false},  {u"/U x", false},   {u"", false},
      {u"/UU", false}, {u"-U", false}, {u"U", false},   {u"／Ｕ", false}, {u"\"/U\"", false},
  };
  for (const auto& c : cases) {
    // The index comes from the element's address, so c must stay a reference into the array; a
    // copy would give a meaningless number.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(core::IsUninstallSwitch(c.text), c.isSwitch);
  }
}

}  // namespace
