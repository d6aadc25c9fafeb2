// SPDX-License-Identifier: GPL-3.0-or-later
// morvane2-cli end to end: build a tree of real files, run the binary, compare the names on disk and the output.
#include "tests/app/CliProcess.h"

#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/Text.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

using clitest::Cli;
using clitest::CliResult;
using clitest::ReadAll;

// Expected names are written as UTF-16 literals, while the program's output is captured as bytes,
// so names pass through here before they are compared or put into a file's content.
std::string U8(const std::u16string& text) { return platform::Utf8FromText(text); }

// The path as the bytes handed to the program on its command line. It also serves as expected
// output, but just for names that the visible form leaves alone; tests with control characters or
// broken bytes build the expected path with names::VisibleText.
std::string Native(const TempFolder& folder, const std::u16string& name) { return folder.NativeOf(name).string(); }

// The run log of one renamed file, as the windowed program writes it (names in their visible form).
std::string RenamedLines(const TempFolder& folder, const std::u16string& oldName, const std::u16string& newName) {
  return "[ " + U8(names::VisibleText(names::ShortDispPath(folder.TextOf(oldName)))) + " ]\n　ファイル名を\n　[ " +
         U8(names::VisibleText(newName)) + " ]\n　に変更しました\n";
}
std::string FailedLines(const TempFolder& folder, const std::u16string& name, const std::string& message) {
  return "[ " + U8(names::VisibleText(names::ShortDispPath(folder.TextOf(name)))) + " ]\n" + message + "\n";
}
const std::string kDone = "全て終了しました\n";
// The tally and the closing line that end the log of a run.
std::string Done(std::size_t renamed, std::size_t same, std::size_t failed) {
  return "変更 " + std::to_string(renamed) + "件　変更なし " + std::to_string(same) + "件　失敗 " +
         std::to_string(failed) + "件\n" + kDone;
}
const std::string kSame = "　ファイル名変更後と同一の為変更しません";
const std::string kFailed = "　ファイル名を変更できませんでした";
const std::string kLfn = "　変更してもＬＦＮの為変更しません";
const std::string kWhyNotCp932 = "　ファイル名の文字コードがUTF-8でもShift_JIS（CP932）でもありません";

// The content records the name the file was created under, so after a rename it still tells which
// file it was. A name may contain a folder, as in sub/B.TXT; the tests create that folder first.
void MakeTree(TempFolder& folder, const std::vector<std::u16string>& names) {
  for (const auto& name : names) folder.Write(name, "content of " + U8(name));
}

// Contents without their names: renaming leaves the multiset equal, while a lost, overwritten or
// doubled file changes it. Equal contents count separately, which a plain set would hide.
std::multiset<std::string> ContentsOf(const TempFolder& folder) { return testsupport::ContentSet(folder.Contents()); }

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// files and namesAfter run in parallel: namesAfter[i] is the new name of files[i], in the order
// given to the program and not in sorted order.
struct ModeCase {
  // Becomes the end of the test's name, where GoogleTest takes just letters, digits and
  // underscores; hence name83 and not 8+3.
  const char* name;
  std::string mode;
  std::vector<std::u16string> files;
  std::vector<std::u16string> namesAfter;
};

class CliModes : public testing::TestWithParam<ModeCase> {};

TEST_P(CliModes, RenamesEveryFileAndPrintsTheLog) {
  const ModeCase& c = GetParam();
  TempFolder folder;
  MakeTree(folder, c.files);
  const auto before = ContentsOf(folder);
  std::vector<std::string> args = {"--mode", c.mode};
  for (const auto& name : c.files) args.push_back(Native(folder, name));
  Cli cli;
  const CliResult result = cli.Run(args);

  std::string expected;
  for (std::size_t i = 0; i < c.files.size(); ++i) expected += RenamedLines(folder, c.files[i], c.namesAfter[i]);
  expected += Done(c.files.size(), 0, 0);
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  std::vector<std::u16string> sorted = c.namesAfter;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(folder.Names(), sorted);
  EXPECT_EQ(ContentsOf(folder), before);
}

// Modes are given by word, by Japanese caption and by digit, so the parser's three spellings are
// covered too. In 8+3, verylongname.text is cut to eight and three characters and upper-cased:
// VERYLONG.TEX. In hankaku, ガイド grows from three characters to five, since a voiced mark becomes a
// character of its own; zenkaku leaves the extension as it is.
INSTANTIATE_TEST_SUITE_P(
    Modes, CliModes,
    testing::Values(
        ModeCase{"upper", "upper", {u"readme.txt", u"Long File Name.txt"}, {u"README.TXT", u"LONG FILE NAME.TXT"}},
        ModeCase{"upper_by_caption", "大文字", {u"readme.txt"}, {u"README.TXT"}},
        ModeCase{"upper_unless_lfn", "1", {u"readme.txt"}, {u"README.TXT"}},
        ModeCase{"lower_by_digit", "2", {u"README.TXT", u"Mixed Case.Doc"}, {u"readme.txt", u"mixed case.doc"}},
        ModeCase{"name83", "8+3", {u"verylongname.text", u"longname.html"}, {u"VERYLONG.TEX", u"LONGNAME.HTM"}},
        ModeCase{"zenkaku", "zenkaku", {u"abc123.txt"}, {u"ａｂｃ１２３.txt"}},
        ModeCase{"hankaku", "半角", {u"ａｂｃ.txt", u"ガイド.txt"}, {u"abc.txt", u"ｶﾞｲﾄﾞ.txt"}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(Cli, FilesThatCannotBeRenamedAreLoggedAndExitWith1) {
  TempFolder folder;
  MakeTree(folder, {u"Long Name.txt", u"README.TXT", u"my file.txt"});
  Cli cli;
  const CliResult lfn =
      cli.Run({"-m", "upper-unless-lfn", Native(folder, u"Long Name.txt"), Native(folder, u"README.TXT")});
  EXPECT_EQ(lfn.out,
            FailedLines(folder, u"Long Name.txt", kLfn) + FailedLines(folder, u"README.TXT", kSame) + Done(0, 1, 1));
  EXPECT_EQ(lfn.status, 1);
  const CliResult refused = cli.Run({"-m", "4", Native(folder, u"my file.txt")});
  EXPECT_EQ(refused.out,
            FailedLines(folder, u"my file.txt", "　８＋３形式にしてもＬＦＮの為変更しません") + Done(0, 0, 1));
  EXPECT_EQ(refused.status, 1);
  const CliResult same = cli.Run({"-m", "upper", Native(folder, u"README.TXT")});
  EXPECT_EQ(same.status, 0);  // it already bears its new name
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"Long Name.txt", u"README.TXT", u"my file.txt"}));
}

// The CLI's log tells each failure's reason under its failure line in the words of the window's preview, as its
// standard error tells it in its own.
TEST(Cli, EachFailureIsFollowedByItsReason) {
  TempFolder folder;
  const std::u16string longName = std::u16string(200, u'a') + u".txt";  // 600 bytes in full width
  MakeTree(folder, {longName, u"b.txt", u"ｂ.txt"});
  Cli cli;
  const CliResult result = cli.Run({"-m", "zenkaku", Native(folder, longName), Native(folder, u"b.txt")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, FailedLines(folder, longName, kFailed + "\n　名前が長すぎます") +
                            FailedLines(folder, u"b.txt", kFailed + "\n　同じ名前のファイルが既にあります") +
                            Done(0, 0, 2));
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2);
  EXPECT_EQ(folder.Names().size(), 3u);
}

TEST(Cli, LowerCasingBesideTheLowerCaseTwinKeepsBoth) {
  TempFolder folder;
  MakeTree(folder, {u"README.TXT", u"readme.txt"});
  if (folder.Names().size() != 2) GTEST_SKIP() << "the temporary folder ignores letter case";
  Cli cli;
  const CliResult result = cli.Run({"--mode", "lower", Native(folder, u"README.TXT")});
  EXPECT_EQ(result.out,
            FailedLines(folder, u"README.TXT", kFailed + "\n　同じ名前のファイルが既にあります") + Done(0, 0, 1));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"README.TXT", "content of README.TXT"},
                                                                      {u"readme.txt", "content of readme.txt"}}));
}

TEST(Cli, DryRunPrintsOldAndNewAndChangesNothing) {
  TempFolder folder;
  MakeTree(folder, {u"readme.txt", u"Long Name.txt", u"my file.txt"});
  Cli cli;
  const std::vector<std::u16string> names = {u"readme.txt", u"Long Name.txt", u"my file.txt"};
  struct Case {
    std::string mode;
    std::vector<std::u16string> newNames;  // empty: the mode gives no name
    int status;
  };
  // newNames follows the order of names above. One refused entry is enough for status 1, even
  // though README.TXT is still foretold in the same run. In the zenkaku row the space becomes a
  // full-width space as well.
  const Case cases[] = {
      {"upper", {u"README.TXT", u"LONG NAME.TXT", u"MY FILE.TXT"}, 0},
      {"upper-unless-lfn", {u"README.TXT", u"", u""}, 1},
      {"8+3", {u"README.TXT", u"", u""}, 1},
      {"zenkaku", {u"ｒｅａｄｍｅ.txt", u"Ｌｏｎｇ　Ｎａｍｅ.txt", u"ｍｙ　ｆｉｌｅ.txt"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<std::string> args = {"-n", "-m", c.mode};
    for (const auto& name : names) args.push_back(Native(folder, name));
    const CliResult result = cli.Run(args);
    // One line per file: old path, tab, new path. A refused file keeps its tab and leaves the
    // second field empty, so a reader can always split at the tab. There is no closing line as in
    // the log.
    std::string expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
      expected +=
          U8(folder.TextOf(names[i])) + "\t" + (c.newNames[i].empty() ? "" : U8(folder.TextOf(c.newNames[i]))) + "\n";
    }
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.status, c.status);
  }
  // Four dry runs have gone over the same folder by now; the names are still the first ones.
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"Long Name.txt", u"my file.txt", u"readme.txt"}));
}

// Every outcome a plan can give, each row a folder and one run: the dry run's line for each entry (an empty new path
// for a predicted failure, with its reason on standard error) must be what the real run then does on the same
// folder, entry for entry, with the same exit status and the same failures told.
TEST(Cli, TheDryRunForetellsTheRunEntryForEntry) {
  // An entry that is the file of an earlier entry under its new name: done once, no line, no failure.
  const std::u16string kSameFile = u"(the earlier file)";
  // The name can be created, at 100 + 4 = 104 bytes. In full-width letters each a takes three
  // bytes in UTF-8, so the new name would need 300 + 4 = 304 bytes, beyond the 255 that Linux file
  // systems commonly allow.
  const std::u16string longName = std::u16string(100, u'a') + u".txt";  // three times longer in full-width
  // files is what exists on disk, named what the run is told, and after runs parallel to named.
  // They differ on purpose: A.TXT is named without having been created, because it comes into
  // being when a.txt is renamed. In the hankaku row both names become ab.txt, which is not on disk
  // beforehand, so the dry run must remember what an earlier entry will take.
  const struct {
    const char* name;
    const char* mode;
    std::vector<std::u16string> files;  // created in the folder
    std::vector<std::u16string> named;  // given to the run, in order
    std::vector<std::u16string> after;  // the new name of each named file; empty: it is not renamed
  } rows[] = {
      {"renamed", "upper", {u"readme.txt"}, {u"readme.txt"}, {u"README.TXT"}},
      {"unchanged", "upper", {u"README.TXT"}, {u"README.TXT"}, {u"README.TXT"}},
      {"long name refused by upper-unless-lfn", "1", {u"Long Name.txt"}, {u"Long Name.txt"}, {u""}},
      {"no 8+3 form", "8+3", {u"my file.txt"}, {u"my file.txt"}, {u""}},
      {"taken by another file", "lower", {u"README.TXT", u"readme.txt"}, {u"README.TXT"}, {u""}},
      {"taken by an earlier entry", "hankaku", {u"ａｂ.txt", u"aｂ.txt"}, {u"ａｂ.txt", u"aｂ.txt"}, {u"ab.txt", u""}},
      {"too long for the file system", "zenkaku", {longName}, {longName}, {u""}},
      {"no valid name", "hankaku", {u"．．"}, {u"．．"}, {u""}},
      {"a temporary name left behind", "upper", {u"f.txt.Tmpらりぃ"}, {u"f.txt.Tmpらりぃ"}, {u""}},
      {"a later entry names the new name", "upper", {u"a.txt"}, {u"a.txt", u"A.TXT"}, {u"A.TXT", kSameFile}},
      {"a later entry names the new name, lower", "lower", {u"B.TXT"}, {u"B.TXT", u"b.txt"}, {u"b.txt", kSameFile}},
  };
  Cli cli;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    MakeTree(folder, row.files);
    // GTEST_SKIP returns from the whole test, so the rows after this one are not run either.
    if (folder.Names().size() != row.files.size()) GTEST_SKIP() << "the temporary folder ignores letter case";
    const auto before = ContentsOf(folder);
    std::vector<std::string> args = {"-m", row.mode};
    for (const auto& name : row.named) args.push_back(Native(folder, name));

    // The two runs differ in this one argument. It is put in front and erased again, so the real
    // run gets the same mode and paths in the same order.
    args.insert(args.begin(), "-n");
    const CliResult dry = cli.Run(args);
    args.erase(args.begin());
    std::string expected;
    long failures = 0;
    for (std::size_t i = 0; i < row.named.size(); ++i) {
      // A repeated file gets no line at all, not even one with an empty second field.
      if (row.after[i] == kSameFile) continue;
      expected +=
          Native(folder, row.named[i]) + "\t" + (row.after[i].empty() ? "" : Native(folder, row.after[i])) + "\n";
      if (row.after[i].empty()) ++failures;
    }
    EXPECT_EQ(dry.out, expected);
    EXPECT_EQ(dry.status, failures > 0 ? 1 : 0);
    // Each failure is told in exactly one line, so counting line ends counts failures. Extra
    // notices or a message broken over two lines would fail here too.
    EXPECT_EQ(std::count(dry.err.begin(), dry.err.end(), '\n'), failures) << dry.err;
    // The real run below starts from this same folder, so the dry run must have left the number of
    // files as it was.
    EXPECT_EQ(folder.Contents().size(), row.files.size());

    const CliResult run = cli.Run(args);
    EXPECT_EQ(run.status, dry.status);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), failures) << run.err;
    for (std::size_t i = 0; i < row.named.size(); ++i) {
      SCOPED_TRACE(U8(row.named[i]));
      // Neither run may mention the repeated entry. The ": " after the path matches the form of a
      // message, so the path is not found by chance inside a longer one.
      if (row.after[i] == kSameFile) {
        EXPECT_EQ(run.err.find(Native(folder, row.named[i]) + ": "), std::string::npos) << run.err;
        EXPECT_EQ(dry.err.find(Native(folder, row.named[i]) + ": "), std::string::npos) << dry.err;
        continue;
      }
      // A refused file has to be found under its old name, a renamed one under its new name.
      const std::u16string& now = row.after[i].empty() ? row.named[i] : row.after[i];
      EXPECT_TRUE(fs::exists(folder.NativeOf(now)));
      // For refused and unchanged files, now is the old name itself, which must stay; just a real
      // change of name has to make the old one vanish.
      if (now != row.named[i]) {
        EXPECT_FALSE(fs::exists(folder.NativeOf(row.named[i])));
      }
      // The real run tells a failure for just the entries the dry run did.
      const std::string told = "morvane2-cli: " + Native(folder, row.named[i]) + ": ";
      // Compares two truths: a message must be there when the entry fails, and must be missing
      // when it does not.
      EXPECT_EQ(run.err.find(told) != std::string::npos, row.after[i].empty()) << run.err;
      EXPECT_EQ(dry.err.find(told) != std::string::npos, row.after[i].empty()) << dry.err;
    }
    // Also catches a file that was overwritten by another, which the checks by name above could
    // miss.
    EXPECT_EQ(ContentsOf(folder), before);
  }
}

// Names holding a tab, a line break or a terminal's escape: the dry run keeps one line of two fields per file, the
// log one line per log line, and the messages one line each; the visible form reads back to the real paths.
TEST(Cli, ControlCharactersInNamesKeepEveryLineWholeAndReadBack) {
  TempFolder folder;
  const std::vector<std::u16string> names = {u"tab\there.txt", u"two\nlines.txt", u"esc\x1B[2J.txt"};
  MakeTree(folder, names);
  const auto before = ContentsOf(folder);
  Cli cli;
  std::vector<std::string> args = {"-n", "-m", "upper"};
  for (const auto& name : names) args.push_back(Native(folder, name));
  const CliResult dry = cli.Run(args);
  EXPECT_EQ(dry.status, 0);
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = dry.out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(dry.out.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), names.size()) << dry.out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t tab = lines[i].find('\t');
    ASSERT_NE(tab, std::string::npos);
    EXPECT_EQ(lines[i].find('\t', tab + 1), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].find('\x1B'), std::string::npos) << lines[i];
    EXPECT_EQ(names::TextFromVisible(platform::TextFromUtf8(lines[i].substr(0, tab))), folder.TextOf(names[i]));
    EXPECT_EQ(names::TextFromVisible(platform::TextFromUtf8(lines[i].substr(tab + 1))),
              folder.TextOf(names::UpperChars(names[i])));
  }

  args.erase(args.begin());
  args.push_back(Native(folder, u"gone\nfile.txt"));
  const CliResult run = cli.Run(args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, RenamedLines(folder, names[0], u"TAB\tHERE.TXT") +
                         RenamedLines(folder, names[1], u"TWO\nLINES.TXT") +
                         RenamedLines(folder, names[2], u"ESC\x1B[2J.TXT") + Done(3, 0, 1));
  EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
  EXPECT_EQ(run.err,
            "morvane2-cli: " + U8(names::VisibleText(folder.TextOf(u"gone\nfile.txt"))) + ": no such file, skipped\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"ESC\x1B[2J.TXT", u"TAB\tHERE.TXT", u"TWO\nLINES.TXT"}));
  EXPECT_EQ(ContentsOf(folder), before);
}

TEST(Cli, UsageErrorsExitWith2AndOneLineOnStandardError) {
  TempFolder folder;
  MakeTree(folder, {u"readme.txt"});
  const std::string file = Native(folder, u"readme.txt");
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"unknown mode", {"-m", "title", file}},
      {"mode digit beyond six", {"-m", "7", file}},
      {"unknown option", {"--overwrite", file}},
      {"mode without value", {file, "--mode"}},
      {"unreadable list file", {"--files-from", Native(folder, u"no-such-list"), file}},
      {"a folder as the list file", {"--files-from", folder.Path().string(), file}},
      {"an empty argument", {"-m", "upper", file, ""}},
      {"-0 without a list file", {"-0", file}},
  };
  Cli cli;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult result = cli.Run(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    EXPECT_EQ(result.err.back(), '\n');
  }
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"readme.txt"});

  // Without a path the names come from standard input, unless a person sits there: a terminal is a usage error.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    ADD_FAILURE() << "no pseudo-terminal for standard input";
  } else {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-m", "lower"}}) {
      const int input = open(ptsname(terminal), O_RDONLY | O_NOCTTY);
      ASSERT_GE(input, 0);
      const CliResult result = cli.Wait(cli.Start(args, -1, input));
      close(input);
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.err, "morvane2-cli: no path given (see --help)\n");
    }
  }
  if (terminal >= 0) close(terminal);

  // An empty list is no error: nothing to do; nor is an empty standard input without a path.
  EXPECT_EQ(cli.Run({"-m", "lower"}).status, 0);
  const CliResult empty = cli.Run({"--files-from", "-"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, Done(0, 0, 0));
  EXPECT_EQ(empty.err, "");
}

TEST(Cli, HelpAndVersion) {
  Cli cli;
  const CliResult version = cli.Run({"--version"});
  EXPECT_EQ(version.out,
            "morvane2-cli 1.02\n"
            "Copyright (C) 2026 Morvane2 developers\n"
            "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(version.status, 0);
  const CliResult help = cli.Run({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: morvane2-cli"), std::string::npos);
  EXPECT_NE(help.out.find("--files-from"), std::string::npos);
}

TEST(Cli, FilesFromReadsLinesNulSeparatedListsAndStandardInput) {
  TempFolder folder;
  const std::u16string withBreak = u"TWO\nLINES.TXT";
  MakeTree(folder, {u"A.TXT", u"B.TXT", withBreak});
  const auto before = ContentsOf(folder);
  Cli cli;

  const fs::path list = folder.Path().parent_path() / (folder.Path().filename().string() + ".list");
  // A list written on Windows: the CR of each CR LF is part of the line end, not of the name.
  std::ofstream(list, std::ios::binary) << Native(folder, u"A.TXT") << "\r\n\n";
  const CliResult fromFile = cli.Run({"-m", "lower", "--files-from", list.string()});
  fs::remove(list);
  EXPECT_EQ(fromFile.status, 0);
  EXPECT_EQ(fromFile.out, RenamedLines(folder, u"A.TXT", u"a.txt") + Done(1, 0, 0));

  // A name with a line break inside only survives a NUL-separated list.
  const std::string input = Native(folder, withBreak) + '\0' + Native(folder, u"B.TXT") + '\0';
  const CliResult fromStdin = cli.Run({"-0", "-m", "lower", "--files-from", "-"}, {}, input);
  EXPECT_EQ(fromStdin.status, 0);
  EXPECT_EQ(fromStdin.out, RenamedLines(folder, withBreak, u"two\nlines.txt") +
                               RenamedLines(folder, u"B.TXT", u"b.txt") + Done(2, 0, 0));
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"a.txt", u"b.txt", u"two\nlines.txt"}));
  EXPECT_EQ(ContentsOf(folder), before);
}

TEST(Cli, FoldersAndMissingFilesAreSkippedAndSaidSo) {
  TempFolder folder;
  MakeTree(folder, {u"A.TXT"});
  folder.MakeFolder(u"SUB");
  Cli cli;
  const CliResult result =
      cli.Run({"-m", "lower", Native(folder, u"SUB"), Native(folder, u"missing.txt"), Native(folder, u"A.TXT")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, RenamedLines(folder, u"A.TXT", u"a.txt") + Done(1, 0, 2));
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2);
  EXPECT_NE(result.err.find(Native(folder, u"SUB") + ": is a folder"), std::string::npos);
  EXPECT_NE(result.err.find(Native(folder, u"missing.txt") + ": no such file"), std::string::npos);
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"SUB", u"a.txt"}));
}

TEST(Cli, RelativePathsAreTakenAgainstTheCurrentFolderAndDuplicatesCollapse) {
  TempFolder folder;
  MakeTree(folder, {u"A.TXT"});
  folder.MakeFolder(u"sub");
  MakeTree(folder, {u"sub/B.TXT", u"sub/c.txt"});
  fs::create_directory_symlink("sub", folder.Path() / "link");
  Cli cli;
  // "." and ".." and doubled separators resolve to one spelling; a link to the folder is another spelling of the
  // same file, told by its identity (c.txt keeps its name, so both spellings still find it).
  const CliResult result = cli.Run({"-m", "lower", "A.TXT", "./A.TXT", Native(folder, u"A.TXT"), "sub/../A.TXT",
                                    "sub//B.TXT", "sub/c.txt", "link/c.txt", "link/./c.txt"},
                                   folder.Path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, RenamedLines(folder, u"A.TXT", u"a.txt") + RenamedLines(folder, u"sub/B.TXT", u"b.txt") +
                            FailedLines(folder, u"sub/c.txt", kSame) + Done(2, 1, 0));
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"a.txt", u"link", u"sub"}));
  EXPECT_TRUE(fs::exists(folder.Path() / "sub" / "b.txt"));
}

// The files are checked a batch ahead of their renames. A path that names the file just before it (another
// spelling of its old name, its new name: a hard link's entry named twice) is done once, and a name that a failed
// rename just before gave back is tried on the disk, not refused as taken; so also where the path is the first of
// a batch and the file before it the last of the batch still being renamed.
TEST(Cli, PathsDependingOnTheRenameJustBeforeAreDecidedAsIfItWereDone) {
  TempFolder folder;
  const auto name = [](const char* format, int i) {
    char text[32];
    std::snprintf(text, sizeof text, format, i);
    return std::string(text);
  };
  std::map<std::u16string, std::string> expected;
  const auto make = [&](const std::string& file, const std::string& at) {
    folder.Write(platform::TextFromUtf8(file), file);
    expected[platform::TextFromUtf8(at)] = file;
  };
  std::string list, links;
  constexpr int kSteps = 1000;
  int renamed = 0, failed = 0;
  for (int k = 0; k < kSteps; ++k) {
    if (k % 10 == 5) {
      // Both converge on the name a file of the folder bears, and each fails there.
      for (const char* format : {"T%04d.TXT", "T%04d.txt", "t%04d.txt"}) make(name(format, k), name(format, k));
      list += name("T%04d.TXT", k) + "\n" + name("T%04d.txt", k) + "\n";
      failed += 2;
      continue;
    }
    make(name("H%04d.TXT", k), name("h%04d.txt", k));
    fs::create_hard_link(folder.NativeOf(platform::TextFromUtf8(name("H%04d.TXT", k))),
                         folder.NativeOf(platform::TextFromUtf8(name("L%04d.TXT", k))));
    expected[platform::TextFromUtf8(name("l%04d.txt", k))] = name("H%04d.TXT", k);
    list += name("H%04d.TXT", k) + "\n" + (k % 2 == 0 ? "./" + name("H%04d.TXT", k) : name("h%04d.txt", k)) + "\n";
    links += name("L%04d.TXT", k) + "\n";
    renamed += 2;
  }
  const fs::path listFile = folder.Path().parent_path() / (folder.Path().filename().string() + ".list");
  std::ofstream(listFile, std::ios::binary) << list << links;
  Cli cli;
  const CliResult result = cli.Run({"-m", "lower", "--files-from", listFile.string()}, folder.Path());
  fs::remove(listFile);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(Count(result.out, "に変更しました\n"), static_cast<std::size_t>(renamed));
  EXPECT_EQ(Count(result.out, kFailed + "\n"), static_cast<std::size_t>(failed));
  EXPECT_TRUE(result.out.ends_with(Done(renamed, 0, failed)));
  EXPECT_EQ(Count(result.err, "\n"), static_cast<std::size_t>(failed)) << result.err;
  EXPECT_EQ(Count(result.err, "a file of that name exists"), static_cast<std::size_t>(failed)) << result.err;
  EXPECT_EQ(folder.Contents(), expected);
}

// A current folder removed under the run: a relative path then names nothing, and is never taken against "/".
TEST(Cli, RelativePathsAreRefusedWhenTheCurrentFolderIsGone) {
  TempFolder folder;
  folder.MakeFolder(u"gone");
  MakeTree(folder, {u"zz.txt"});
  const fs::path saved = fs::current_path();
  fs::current_path(folder.Path() / "gone");
  fs::remove(folder.Path() / "gone");
  Cli cli;
  const CliResult dry = cli.Run({"-n", "-m", "upper", "zz.txt"});
  const CliResult run = cli.Run({"-m", "upper", "zz.txt", Native(folder, u"zz.txt")});
  fs::current_path(saved);
  EXPECT_EQ(dry.status, 1);
  EXPECT_EQ(dry.out, "");
  EXPECT_EQ(dry.err, "morvane2-cli: zz.txt: the current folder cannot be read, skipped\n");
  // An absolute path still goes its way.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, dry.err);
  EXPECT_EQ(run.out, RenamedLines(folder, u"zz.txt", u"ZZ.TXT") + Done(1, 0, 1));
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"ZZ.TXT"}));
}

// Two hard links of one file are two entries, each converted under its own name; the same entry named again
// (here while its name stays) is still one.
TEST(Cli, HardLinksAreEntriesOfTheirOwn) {
  for (const bool dry : {false, true}) {
    SCOPED_TRACE(dry ? "dry run" : "run");
    TempFolder folder;
    MakeTree(folder, {u"x.txt", u"z.txt"});
    fs::create_hard_link(folder.NativeOf(u"x.txt"), folder.NativeOf(u"y.txt"));
    fs::create_hard_link(folder.NativeOf(u"z.txt"), folder.NativeOf(u"w.txt"));
    Cli cli;
    std::vector<std::string> args = {"-m",
                                     "upper",
                                     Native(folder, u"x.txt"),
                                     Native(folder, u"y.txt"),
                                     Native(folder, u"z.txt"),
                                     Native(folder, u"w.txt"),
                                     folder.Path().string() + "/./z.txt"};
    if (dry) args.insert(args.begin(), "-n");
    const CliResult result = cli.Run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    if (dry) {
      EXPECT_EQ(result.out, Native(folder, u"x.txt") + "\t" + Native(folder, u"X.TXT") + "\n" +
                                Native(folder, u"y.txt") + "\t" + Native(folder, u"Y.TXT") + "\n" +
                                Native(folder, u"z.txt") + "\t" + Native(folder, u"Z.TXT") + "\n" +
                                Native(folder, u"w.txt") + "\t" + Native(folder, u"W.TXT") + "\n");
      continue;
    }
    EXPECT_EQ(result.out, RenamedLines(folder, u"x.txt", u"X.TXT") + RenamedLines(folder, u"y.txt", u"Y.TXT") +
                              RenamedLines(folder, u"z.txt", u"Z.TXT") + RenamedLines(folder, u"w.txt", u"W.TXT") +
                              Done(4, 0, 0));
    EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"W.TXT", "content of z.txt"},
                                                                        {u"X.TXT", "content of x.txt"},
                                                                        {u"Y.TXT", "content of x.txt"},
                                                                        {u"Z.TXT", "content of z.txt"}}));
    EXPECT_TRUE(fs::equivalent(folder.NativeOf(u"X.TXT"), folder.NativeOf(u"Y.TXT")));
  }
  // Names that stay: each link logs its own line, and the first named again adds none.
  TempFolder folder;
  MakeTree(folder, {u"x.txt"});
  fs::create_hard_link(folder.NativeOf(u"x.txt"), folder.NativeOf(u"y.txt"));
  Cli cli;
  const CliResult result = cli.Run({"-m", "lower", "x.txt", "y.txt", "./x.txt"}, folder.Path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, FailedLines(folder, u"x.txt", kSame) + FailedLines(folder, u"y.txt", kSame) + Done(0, 2, 0));
}

// Shift_JIS and EUC-JP names through every mode: each keeps its bytes, and standard error says why.
TEST(Cli, NamesThatAreNotUtf8SurviveByteForByte) {
  TempFolder folder;
  // None of these is valid UTF-8: 0xFF never occurs in it, and 0x83 and 0xA5 cannot begin a
  // character.
  const std::vector<std::string> odd = {"\xff\xfe-ODD.TXT", "\x83\x4A\x83\x5E\x83\x4A\x83\x69.txt",
                                        "\xA5\xC6\xA5\xB9\xA5\xC8 abc.txt"};
  // Each file holds its own name as content, so reading it back under the same bytes proves that
  // both name and content survived.
  for (const auto& name : odd) std::ofstream(folder.Path() / name, std::ios::binary) << name;
  Cli cli;
  for (const std::string mode : {"upper", "upper-unless-lfn", "lower", "sfn", "8+3", "zenkaku", "hankaku"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> args = {"-m", mode};
    for (const auto& name : odd) args.push_back((folder.Path() / name).string());
    const CliResult result = cli.Run(args);
    for (const auto& name : odd) {
      EXPECT_EQ(ReadAll(folder.Path() / name), name);
      const std::string path = U8(names::VisibleText(platform::TextFromNative((folder.Path() / name).string())));
      if (std::string(mode) == "sfn") continue;  // no short name here: not renamed, for a reason of its own
      // The log calls such a name unchanged, not failed, and so the status stays 0; the true
      // reason is told on standard error.
      EXPECT_NE(result.out.find(path + " ]\n" + kSame), std::string::npos) << result.out;
      EXPECT_NE(result.err.find(path + ": the name is not valid UTF-8"), std::string::npos) << result.err;
    }
    EXPECT_EQ(folder.Names().size(), odd.size());
    EXPECT_EQ(result.status, std::string(mode) == "sfn" ? 1 : 0);
  }
}

// Names left in Shift_JIS by an archive from Windows: each CP932 name to its UTF-8 spelling, the rest as it was.
TEST(Cli, TheShiftJisRepair) {
  TempFolder folder;
  const std::u16string cp932 = platform::TextFromNative("\x83\x65\x83\x58\x83\x67\x81\x60\x87\x40.txt");
  const std::u16string neither = platform::TextFromNative("\xC6\xFC\xCB\xDC.txt");
  MakeTree(folder, {cp932, u"テスト.txt", neither});
  const auto before = ContentsOf(folder);
  Cli cli;
  const CliResult dry = cli.Run({"-n", "-m", "sjis", Native(folder, cp932)});
  EXPECT_EQ(dry.out, U8(names::VisibleBytes(folder.TextOf(cp932))) + "\t" + U8(folder.TextOf(u"テスト～①.txt")) + "\n");
  EXPECT_NE(dry.out.find("/\\x83e\\x83X\\x83g\\x81`\\x87@.txt\t"), std::string::npos) << dry.out;
  EXPECT_EQ(dry.status, 0);
  const CliResult result = cli.Run(
      {"--mode", "文字コード修復", Native(folder, cp932), Native(folder, u"テスト.txt"), Native(folder, neither)});
  EXPECT_EQ(result.out, RenamedLines(folder, cp932, u"テスト～①.txt") + FailedLines(folder, u"テスト.txt", kSame) +
                            FailedLines(folder, neither, kFailed + "\n" + kWhyNotCp932) + Done(1, 1, 1));
  EXPECT_EQ(result.status, 1);
  std::vector<std::u16string> after = {u"テスト.txt", u"テスト～①.txt", neither};
  std::sort(after.begin(), after.end());
  EXPECT_EQ(folder.Names(), after);
  EXPECT_EQ(ContentsOf(folder), before);

  // Journaled as every run is: the history names it, and undo gives the file its CP932 bytes back.
  EXPECT_NE(cli.Run({"--history"}).out.find("\tsjis (文字コード修復（Shift_JIS→UTF-8）)\t1 renamed\tnot undone"),
            std::string::npos);
  const CliResult undo = cli.Run({"--undo"});
  EXPECT_EQ(undo.status, 0) << undo.err;
  std::vector<std::u16string> undone = {cp932, u"テスト.txt", neither};
  std::sort(undone.begin(), undone.end());
  EXPECT_EQ(folder.Names(), undone);
  EXPECT_EQ(ContentsOf(folder), before);
}

// An EUC-JP name is not given its CP932 reading: refused with both readings, repaired by --mode eucjp; an old
// half-width name that reads as EUC-JP too is repaired as CP932 with --force.
TEST(Cli, TheEucJpGuardForceAndTheEucJpRepair) {
  TempFolder folder;
  const std::u16string euc = platform::TextFromNative("\xBB\xD9\xB1\xE7\xB2\xC4\xC7\xBD.txt");  // 支援可能
  const std::u16string halfWidth = platform::TextFromNative("\xC3\xDE\xB0\xC0.csv");            // ﾃﾞｰﾀ
  MakeTree(folder, {euc, halfWidth});
  const auto before = ContentsOf(folder);
  Cli cli;
  const CliResult dry = cli.Run({"-n", "-m", "sjis", Native(folder, euc), Native(folder, halfWidth)});
  EXPECT_EQ(dry.status, 1);
  EXPECT_NE(dry.err.find(": may be EUC-JP: as CP932 \"ｻﾙｱ邊ﾄﾇｽ.txt\", as EUC-JP \"支援可能.txt\""), std::string::npos)
      << dry.err;
  EXPECT_NE(dry.err.find(": may be EUC-JP: as CP932 \"ﾃﾞｰﾀ.csv\", as EUC-JP \"筑粟.csv\""), std::string::npos)
      << dry.err;
  // The dry run's old name shows its bytes, so that two names of stray bytes can be told apart.
  // (D9 B1 and C7 BD happen to be UTF-8 and are shown as their characters.)
  EXPECT_NE(dry.out.find("/\\xBB\u0671\\xE7\\xB2\\xC4\u01FD.txt\t\n"), std::string::npos) << dry.out;

  const CliResult refused = cli.Run({"-m", "sjis", Native(folder, euc), Native(folder, halfWidth)});
  EXPECT_EQ(refused.out, FailedLines(folder, euc, kFailed) + FailedLines(folder, halfWidth, kFailed) + Done(0, 0, 2));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(cli.Run({"-m", "sjis", "--force", Native(folder, halfWidth)}).status, 0);
  EXPECT_EQ(cli.Run({"-m", "eucjp", Native(folder, euc)}).status, 0);
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"支援可能.txt", u"ﾃﾞｰﾀ.csv"}));
  EXPECT_EQ(ContentsOf(folder), before);
  EXPECT_NE(cli.Run({"--history"}).out.find("\teucjp (文字コード修復（EUC-JP→UTF-8）)\t1 renamed"), std::string::npos);
  EXPECT_EQ(cli.Run({"--undo"}).status, 0);
  EXPECT_EQ(cli.Run({"--undo"}).status, 0);
  std::vector<std::u16string> undone = {euc, halfWidth};
  std::sort(undone.begin(), undone.end());
  EXPECT_EQ(folder.Names(), undone);
  EXPECT_EQ(ContentsOf(folder), before);
}

// Every path under a folder in its bytes, with each file's content (a link: where it points), links not followed.
std::map<std::string, std::string> TreeOf(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = it->path().lexically_relative(root).string();
    if (it->is_symlink()) {
      tree[relative] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      tree[relative] = "folder";
    } else {
      tree[relative] = ReadAll(it->path());
    }
  }
  return tree;
}

// A share of CP932 folders and files: every name under the folder given repaired, the folder's own last, a link
// renamed but not followed; undone, every byte of every name is back.
TEST(Cli, TheRecursiveRepairOfAFolderAndItsUndo) {
  TempFolder folder;
  const std::string top = "\x8B\xA4\x97\x4C";                   // 共有
  const std::string docs = top + "/\x8E\x91\x97\xBF";           // 資料
  const std::string soft = docs + "/\x83\x5C\x83\x74\x83\x67";  // ソフト
  fs::create_directories(folder.Path() / soft);
  fs::create_directories(folder.Path() / (top + "/utf8-\xE3\x81\x82"));
  std::ofstream(folder.Path() / (soft + "/\x95\x5C.csv")) << "table";  // 表.csv
  std::ofstream(folder.Path() / (docs + "/readme.txt")) << "readme";
  std::ofstream(folder.Path() / (top + "/utf8-\xE3\x81\x82/\x8E\x86.txt")) << "paper";  // 紙.txt
  fs::create_directory_symlink("..", folder.Path() / (docs + "/\x8F\xE3"));             // 上 -> ..
  std::ofstream(folder.Path() / "outside-\x8A\x4F.txt") << "outside";                   // not under the folder given
  const auto before = TreeOf(folder.Path());
  Cli cli;
  const std::string given = (folder.Path() / top).string();

  EXPECT_EQ(cli.Run({"-m", "lower", "-r", given}).status, 2);
  const CliResult dry = cli.Run({"-n", "-m", "sjis", "-r", given});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(TreeOf(folder.Path()), before);
  const CliResult run = cli.Run({"-m", "sjis", "--recursive", given});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::map<std::string, std::string> repaired = {
      {"outside-\x8A\x4F.txt", "outside"},
      {"共有", "folder"},
      {"共有/utf8-あ", "folder"},
      {"共有/utf8-あ/紙.txt", "paper"},
      {"共有/資料", "folder"},
      {"共有/資料/readme.txt", "readme"},
      {"共有/資料/上", "-> .."},
      {"共有/資料/ソフト", "folder"},
      {"共有/資料/ソフト/表.csv", "table"},
  };
  EXPECT_EQ(TreeOf(folder.Path()), repaired);
  // The log: deepest first, the folder given last.
  const std::size_t table = run.out.find("表.csv");
  const std::size_t soft16 = run.out.find("　[ ソフト ]");
  const std::size_t topName = run.out.find("　[ 共有 ]");
  EXPECT_TRUE(table < soft16 && soft16 < topName && topName != std::string::npos) << run.out;
  const CliResult undo = cli.Run({"--undo"});
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_EQ(TreeOf(folder.Path()), before);
}

// A Mac's decomposed names composed (NFC正規化); the extension too, a composed twin beside it left with both.
TEST(Cli, TheNfcRepair) {
  TempFolder folder;
  const std::u16string decomposed = u"cafe\u0301 \u30E1\u30CB\u30E5\u30FC.pdf";  // café メニュー.pdf
  const std::u16string kana = u"\u30AB\u3099\u30A4\u30C8\u3099.txe\u0301";       // ガイド.txé
  const std::u16string twin = u"re\u0301sume\u0301.doc";
  MakeTree(folder, {decomposed, kana, twin, u"r\u00E9sum\u00E9.doc", u"plain.txt"});
  const auto before = ContentsOf(folder);
  Cli cli;
  const CliResult result = cli.Run({"-m", "nfc", Native(folder, decomposed), Native(folder, kana), Native(folder, twin),
                                    Native(folder, u"plain.txt")});
  EXPECT_EQ(result.out, RenamedLines(folder, decomposed, u"caf\u00E9 メニュー.pdf") +
                            RenamedLines(folder, kana, u"ガイド.tx\u00E9") +
                            FailedLines(folder, twin, kFailed + "\n　同じ名前のファイルが既にあります") +
                            FailedLines(folder, u"plain.txt", kSame) + Done(2, 1, 1));
  EXPECT_EQ(result.status, 1);
  std::vector<std::u16string> after = {u"caf\u00E9 メニュー.pdf", u"ガイド.tx\u00E9", twin, u"r\u00E9sum\u00E9.doc",
                                       u"plain.txt"};
  std::sort(after.begin(), after.end());
  EXPECT_EQ(folder.Names(), after);
  EXPECT_EQ(ContentsOf(folder), before);

  EXPECT_NE(cli.Run({"--history"}).out.find("\tnfc (NFC正規化)\t2 renamed\tnot undone"), std::string::npos);
  EXPECT_EQ(cli.Run({"--undo"}).status, 0);
  std::vector<std::u16string> undone = {decomposed, kana, twin, u"r\u00E9sum\u00E9.doc", u"plain.txt"};
  std::sort(undone.begin(), undone.end());
  EXPECT_EQ(folder.Names(), undone);
  EXPECT_EQ(ContentsOf(folder), before);
}

TEST(Cli, TheStoredOptionsAreReadAndTheSettingsNeverWritten) {
  TempFolder folder;
  MakeTree(folder, {u"readme.txt", u"ひらがな.txt"});
  Cli cli;
  // No settings at all: lower case, and no settings file appears.
  const CliResult first = cli.Run({"-n", Native(folder, u"readme.txt")});
  EXPECT_EQ(first.out, Native(folder, u"readme.txt") + "\t" + Native(folder, u"readme.txt") + "\n");
  EXPECT_TRUE(fs::is_empty(cli.ConfigDir()));

  const fs::path iniFolder = cli.ConfigDir() / "Pelkora's Soft";
  fs::create_directory(iniFolder);
  const std::string ini = "[Morvane2]\nAutoExe=6\nHira=False\n";
  std::ofstream(iniFolder / "settings.ini", std::ios::binary) << ini;
  const auto stamp = fs::last_write_time(iniFolder / "settings.ini");

  const CliResult stored = cli.Run({"-n", Native(folder, u"ひらがな.txt")});
  EXPECT_EQ(stored.out, Native(folder, u"ひらがな.txt") + "\t" + Native(folder, u"ひらがな.txt") + "\n");
  const CliResult overridden = cli.Run({"--hira", Native(folder, u"ひらがな.txt")});
  EXPECT_EQ(overridden.status, 0);
  EXPECT_EQ(overridden.out, RenamedLines(folder, u"ひらがな.txt", u"ﾋﾗｶﾞﾅ.txt") + Done(1, 0, 0));

  EXPECT_EQ(ReadAll(iniFolder / "settings.ini"), ini);
  EXPECT_EQ(fs::last_write_time(iniFolder / "settings.ini"), stamp);
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(cli.ConfigDir())) entries.push_back(entry.path().string());
  EXPECT_EQ(entries.size(), 2u);  // the folder and its settings.ini, nothing else
}

}  // namespace

namespace {

// ---- The journal ----

std::vector<std::string> Lines(const std::string& text) {
  // Keeps just lines that are closed by a line end; empty text gives no lines.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(CliJournal, EachUndoTakesBackOneRunAndHistoryListsThem) {
  TempFolder folder;
  MakeTree(folder, {u"alpha.txt", u"Beta.txt"});
  const auto contents = folder.Contents();
  Cli cli;
  // The steps build on each other, so a failed run ends the test here: the second run needs
  // ALPHA.TXT to exist.
  ASSERT_EQ(cli.Run({"-m", "upper", Native(folder, u"alpha.txt"), Native(folder, u"Beta.txt")}).status, 0);
  ASSERT_EQ(cli.Run({"-m", "全角", Native(folder, u"ALPHA.TXT")}).status, 0);
  ASSERT_EQ(folder.Names(), (std::vector<std::u16string>{u"BETA.TXT", u"ＡＬＰＨＡ.TXT"}));

  const CliResult history = cli.Run({"--history"});
  EXPECT_EQ(history.status, 0);
  const std::vector<std::string> runs = Lines(history.out);
  ASSERT_EQ(runs.size(), 2u) << history.out;
  // The history lists the newest run first. Its counts are of files renamed: two in the older run,
  // one in the newer.
  EXPECT_NE(runs[0].find("\tzenkaku (全角)\t1 renamed\tnot undone"), std::string::npos) << runs[0];
  EXPECT_NE(runs[1].find("\tupper (大文字)\t2 renamed\tnot undone"), std::string::npos) << runs[1];

  const CliResult first = cli.Run({"--undo"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "put back: " + Native(folder, u"ＡＬＰＨＡ.TXT") + " -> " + Native(folder, u"ALPHA.TXT") + "\n");
  // The second undo must go on to the older run and neither repeat nor reverse the first undo.
  // After both, names and contents equal the start.
  EXPECT_EQ(cli.Run({"--undo"}).status, 0);
  EXPECT_EQ(folder.Contents(), contents);
  const CliResult none = cli.Run({"--undo"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "morvane2-cli: no run to undo\n");
  // The tab in front matters: "not undone" has no tab directly before "undone", so it cannot
  // match.
  EXPECT_NE(cli.Run({"--history"}).out.find("\tundone"), std::string::npos);
  // A dry run keeps no journal.
  cli.Run({"-n", Native(folder, u"alpha.txt")});
  // Still the two real runs: neither the undos nor the dry run add an entry.
  EXPECT_EQ(Lines(cli.Run({"--history"}).out).size(), 2u);
}

TEST(CliJournal, UndoSkipsAFileRenamedOrReplacedSinceAndReplacesNothing) {
  TempFolder folder;
  MakeTree(folder, {u"one.txt", u"two.txt"});
  Cli cli;
  ASSERT_EQ(cli.Run({"-m", "upper", Native(folder, u"one.txt"), Native(folder, u"two.txt")}).status, 0);
  // Two ways for an undo to be blocked: ONE.TXT is no longer where the run left it, and the old
  // name two.txt has been taken by a new file while TWO.TXT still exists.
  fs::rename(folder.NativeOf(u"ONE.TXT"), folder.NativeOf(u"elsewhere.txt"));
  folder.Write(u"two.txt", "a new two");
  const auto before = folder.Contents();
  const CliResult undo = cli.Run({"--undo"});
  EXPECT_EQ(undo.status, 1);
  EXPECT_EQ(undo.out, "");
  // The message gives the path the file has now, not the old name it could not get back.
  EXPECT_NE(undo.err.find("skipped, the old name is taken by another file: " + Native(folder, u"TWO.TXT")),
            std::string::npos)
      << undo.err;
  EXPECT_NE(undo.err.find("skipped, renamed, removed or replaced since the run: " + Native(folder, u"ONE.TXT")),
            std::string::npos)
      << undo.err;
  // Putting TWO.TXT back would have destroyed "a new two"; both files must still be there with
  // their contents.
  EXPECT_EQ(folder.Contents(), before);
}

TEST(CliJournal, ANameLeftByAnInterruptedRunGoesBackAtTheNextStart) {
  TempFolder folder;
  MakeTree(folder, {u"photo.jpg.Tmpらりぃ"});
  Cli cli;
  // Created by hand because no run has been made yet that would have done so.
  fs::create_directories(cli.JournalDir());
  // The journal of a run killed between its two renames, as the file holds it.
  std::ofstream(cli.JournalDir() / "20261220-101010-000-1-0001.journal", std::ios::binary)
      << "Morvane2 journal 1\nrun\t2026-12-20 10:10:10\tpid 1\tmode 0\nrename\t1\t" << Native(folder, u"photo.jpg")
      << "\t" << Native(folder, u"photo.jpg.Tmpらりぃ") << "\nok\t1\t1:1:0\nrename\t2\t"
      << Native(folder, u"photo.jpg.Tmpらりぃ") << "\t" << Native(folder, u"PHOTO.JPG") << "\n";
  // The first rename, to the temporary name, is followed by its ok line; the second, to PHOTO.JPG,
  // has none. So the file stands under the temporary name, and recovery takes back the first step
  // instead of finishing the second.
  const CliResult recover = cli.Run({"--recover"});
  EXPECT_EQ(recover.status, 0);
  // Told on standard error although the status is 0.
  EXPECT_EQ(recover.err, "morvane2-cli: put back after an interrupted run: " + Native(folder, u"photo.jpg.Tmpらりぃ") +
                             " -> " + Native(folder, u"photo.jpg") + "\n");
  EXPECT_EQ(folder.Contents(),
            (std::map<std::u16string, std::string>{{u"photo.jpg", "content of photo.jpg.Tmpらりぃ"}}));
  EXPECT_EQ(cli.Run({"--recover"}).err, "");  // once is enough
  // --recover takes no paths; one beside it is a usage error.
  EXPECT_EQ(cli.Run({"--recover", Native(folder, u"photo.jpg")}).status, 2);
}

// A small tmpfs of its own that a test can fill for real (root only; skipped otherwise).
class FullVolume {
public:
  // Each early return leaves the object in a state the destructor can clean up: m_path is set once
  // the folder exists, and m_mounted just after a successful mount.
  FullVolume() {
    // mkdtemp replaces the six X in place, so it needs a writable string and its result is read
    // from there.
    std::string pattern = (fs::temp_directory_path() / "morvane2-full-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    m_path = pattern;
    // At 64k the volume takes at most 16 blocks of 4096 bytes, so it is filled at once.
    m_mounted = mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
    if (!m_mounted) return;
    const int fd = open((m_path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'f');
    // Writes until the volume refuses more. If the filler could not be opened, the loop is not
    // entered.
    while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) close(fd);
  }
  ~FullVolume() {
    // Unmounting has to come before rmdir, as a mount point cannot be removed. MNT_DETACH lets it
    // succeed even while something still uses the volume, and the filler goes with it.
    if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
    if (!m_path.empty()) rmdir(m_path.c_str());
  }
  bool Mounted() const { return m_mounted; }
  const fs::path& Path() const { return m_path; }

private:
  fs::path m_path;
  bool m_mounted = false;
};

TEST(CliJournal, WithoutItsJournalARunRenamesNothing) {
  TempFolder folder;
  MakeTree(folder, {u"keep me.txt"});
  // Just the beginning of the message; the folder and the cause follow and differ between the two
  // cases.
  const std::string expected = "morvane2-cli: cannot keep the run's journal in ";
  {
    // The journal folder's place is taken by a file.
    Cli cli;
    fs::create_directories(cli.StateDir());
    std::ofstream(cli.StateDir() / "Pelkora's Soft") << "not a folder";
    const CliResult result = cli.Run({"-m", "upper", Native(folder, u"keep me.txt")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // rfind from position 0 can match at the very start alone, so this tests for a prefix.
    EXPECT_EQ(result.err.rfind(expected, 0), 0u) << result.err;
    EXPECT_NE(result.err.find("; nothing renamed\n"), std::string::npos) << result.err;
    EXPECT_EQ(cli.Run({"-n", "-m", "upper", Native(folder, u"keep me.txt")}).status, 0);  // a dry run needs none
  }
  FullVolume full;
  // The first half has been checked by now, so the skip leaves out just the full volume.
  if (!full.Mounted()) GTEST_SKIP() << "no tmpfs of our own here (needs root)";
  Cli cli;
  // The state folder itself exists and is a proper folder, but it has no room left for a journal.
  // This is the other way for the journal to fail.
  cli.SetStateDir(full.Path());
  const CliResult result = cli.Run({"-m", "upper", Native(folder, u"keep me.txt")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind(expected, 0), 0u) << result.err;
  // Without a journal the run could not be undone or recovered, so the file must keep its name and
  // content.
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"keep me.txt"});
  EXPECT_EQ(folder.Contents().at(u"keep me.txt"), "content of keep me.txt");
}

}  // namespace
