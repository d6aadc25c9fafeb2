// morvane2-cli end to end: build a tree of real files, run the binary, compare the names on disk and the output.
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/Text.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every run gets its own empty settings folder, so the user's real settings are never read or touched.
class Cli {
public:
  Cli() {
    fs::create_directory(m_home.Path() / "config");
  }
  fs::path ConfigDir() const { return m_home.Path() / "config"; }

  CliResult Run(const std::vector<std::string>& args, const fs::path& cwd = {}, const std::string& input = "") {
    const fs::path outFile = m_io.Path() / "out";
    const fs::path errFile = m_io.Path() / "err";
    const fs::path inFile = m_io.Path() / "in";
    std::ofstream(inFile, std::ios::binary) << input;

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("HOME=", 0) == 0) continue;
      env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + ConfigDir().string());
    env.push_back("HOME=" + m_home.Path().string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore = {MORVANE2_CLI};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
      const int in = open(inFile.c_str(), O_RDONLY);
      const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CliResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(outFile);
    result.err = ReadAll(errFile);
    return result;
  }

private:
  TempFolder m_home;
  TempFolder m_io;
};

std::string U8(const std::u16string& text) { return platform::Utf8FromText(text); }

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
const std::string kSame = "　ファイル名変更後と同一の為変更しません";
const std::string kFailed = "　ファイル名を変更できませんでした";
const std::string kLfn = "　変更してもＬＦＮの為変更しません";

void MakeTree(TempFolder& folder, const std::vector<std::u16string>& names) {
  for (const auto& name : names) folder.Write(name, "content of " + U8(name));
}

std::multiset<std::string> ContentsOf(const TempFolder& folder) { return testsupport::ContentSet(folder.Contents()); }

struct ModeCase {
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
  expected += kDone;
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  std::vector<std::u16string> sorted = c.namesAfter;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(folder.Names(), sorted);
  EXPECT_EQ(ContentsOf(folder), before);
}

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
  EXPECT_EQ(lfn.out, FailedLines(folder, u"Long Name.txt", kLfn) + FailedLines(folder, u"README.TXT", kSame) + kDone);
  EXPECT_EQ(lfn.status, 1);
  const CliResult refused = cli.Run({"-m", "4", Native(folder, u"my file.txt")});
  EXPECT_EQ(refused.out, FailedLines(folder, u"my file.txt", "　８＋３形式にしてもＬＦＮの為変更しません") + kDone);
  EXPECT_EQ(refused.status, 1);
  const CliResult same = cli.Run({"-m", "upper", Native(folder, u"README.TXT")});
  EXPECT_EQ(same.status, 0);  // it already bears its new name
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"Long Name.txt", u"README.TXT", u"my file.txt"}));
}

TEST(Cli, LowerCasingBesideTheLowerCaseTwinKeepsBoth) {
  TempFolder folder;
  MakeTree(folder, {u"README.TXT", u"readme.txt"});
  if (folder.Names().size() != 2) GTEST_SKIP() << "the temporary folder ignores letter case";
  Cli cli;
  const CliResult result = cli.Run({"--mode", "lower", Native(folder, u"README.TXT")});
  EXPECT_EQ(result.out, FailedLines(folder, u"README.TXT", kFailed) + kDone);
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
    std::string expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
      expected += U8(folder.TextOf(names[i])) + "\t" + (c.newNames[i].empty() ? "" : U8(folder.TextOf(c.newNames[i]))) +
                  "\n";
    }
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.status, c.status);
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"Long Name.txt", u"my file.txt", u"readme.txt"}));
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
                         RenamedLines(folder, names[2], u"ESC\x1B[2J.TXT") + kDone);
  EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
  EXPECT_EQ(run.err, "morvane2-cli: " + U8(names::VisibleText(folder.TextOf(u"gone\nfile.txt"))) +
                         ": no such file, skipped\n");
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
      {"no path at all", {}},
      {"only options", {"-m", "lower"}},
      {"unknown mode", {"-m", "title", file}},
      {"mode digit beyond six", {"-m", "7", file}},
      {"unknown option", {"--force", file}},
      {"mode without value", {file, "--mode"}},
      {"unreadable list file", {"--files-from", Native(folder, u"no-such-list"), file}},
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
}

TEST(Cli, HelpAndVersion) {
  Cli cli;
  const CliResult version = cli.Run({"--version"});
  EXPECT_EQ(version.out, "morvane2-cli 1.02\n");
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
  EXPECT_EQ(fromFile.out, RenamedLines(folder, u"A.TXT", u"a.txt") + kDone);

  // A name with a line break inside only survives a NUL-separated list.
  const std::string input = Native(folder, withBreak) + '\0' + Native(folder, u"B.TXT") + '\0';
  const CliResult fromStdin = cli.Run({"-0", "-m", "lower", "--files-from", "-"}, {}, input);
  EXPECT_EQ(fromStdin.status, 0);
  EXPECT_EQ(fromStdin.out,
            RenamedLines(folder, withBreak, u"two\nlines.txt") + RenamedLines(folder, u"B.TXT", u"b.txt") + kDone);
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
  EXPECT_EQ(result.out, RenamedLines(folder, u"A.TXT", u"a.txt") + kDone);
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2);
  EXPECT_NE(result.err.find(Native(folder, u"SUB") + ": is a folder"), std::string::npos);
  EXPECT_NE(result.err.find(Native(folder, u"missing.txt") + ": no such file"), std::string::npos);
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"SUB", u"a.txt"}));
}

TEST(Cli, RelativePathsAreTakenAgainstTheCurrentFolderAndDuplicatesCollapse) {
  TempFolder folder;
  MakeTree(folder, {u"A.TXT"});
  folder.MakeFolder(u"sub");
  MakeTree(folder, {u"sub/B.TXT"});
  Cli cli;
  const CliResult result = cli.Run({"-m", "lower", "A.TXT", "./A.TXT", Native(folder, u"A.TXT"), "sub//B.TXT"},
                                   folder.Path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, RenamedLines(folder, u"A.TXT", u"a.txt") + RenamedLines(folder, u"sub/B.TXT", u"b.txt") + kDone);
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"a.txt", u"sub"}));
  EXPECT_TRUE(fs::exists(folder.Path() / "sub" / "b.txt"));
}

// Shift_JIS and EUC-JP names through every mode: each keeps its bytes, and standard error says why.
TEST(Cli, NamesThatAreNotUtf8SurviveByteForByte) {
  TempFolder folder;
  const std::vector<std::string> odd = {"\xff\xfe-ODD.TXT", "\x83\x4A\x83\x5E\x83\x4A\x83\x69.txt",
                                        "\xA5\xC6\xA5\xB9\xA5\xC8 abc.txt"};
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
  EXPECT_EQ(dry.out, U8(names::VisibleText(folder.TextOf(cp932))) + "\t" + U8(folder.TextOf(u"テスト～①.txt")) + "\n");
  EXPECT_EQ(dry.status, 0);
  const CliResult result =
      cli.Run({"--mode", "文字コード修復", Native(folder, cp932), Native(folder, u"テスト.txt"), Native(folder, neither)});
  EXPECT_EQ(result.out, RenamedLines(folder, cp932, u"テスト～①.txt") + FailedLines(folder, u"テスト.txt", kSame) +
                            FailedLines(folder, neither, kFailed) + kDone);
  EXPECT_EQ(result.status, 1);
  std::vector<std::u16string> after = {u"テスト.txt", u"テスト～①.txt", neither};
  std::sort(after.begin(), after.end());
  EXPECT_EQ(folder.Names(), after);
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
  EXPECT_EQ(overridden.out, RenamedLines(folder, u"ひらがな.txt", u"ﾋﾗｶﾞﾅ.txt") + kDone);

  EXPECT_EQ(ReadAll(iniFolder / "settings.ini"), ini);
  EXPECT_EQ(fs::last_write_time(iniFolder / "settings.ini"), stamp);
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(cli.ConfigDir())) entries.push_back(entry.path().string());
  EXPECT_EQ(entries.size(), 2u);  // the folder and its settings.ini, nothing else
}

}  // namespace
