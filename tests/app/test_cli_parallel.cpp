// SPDX-License-Identifier: GPL-3.0-or-later
// morvane2-cli with several workers: every file comes to the name, and every line to the place, that the run one
// file after another gives it; the journal takes back a parallel run exactly; a stop keeps the lines in order.
#include "tests/app/CliProcess.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "tests/platform/win32/Win32TestSupport.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <csignal>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clitest::Cli;
using clitest::CliResult;
using testsupport::TempFolder;

const std::string kStopped = "中断しました\n";

[[maybe_unused]] std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Every entry under the folder by its path there: a file's content, a folder as "/", a link as "-> target".
std::map<std::string, std::string> TreeOf(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), root).generic_string();
    if (it->is_symlink()) {
      tree[name] = "-> " + fs::read_symlink(it->path()).string();
      it.disable_recursion_pending();
    } else if (it->is_directory()) {
      tree[name] = "/";
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      tree[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
  }
  return tree;
}

void Write(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// A link to a folder: a symbolic link; on Windows a junction, or under Wine, which makes neither, one of the Unix
// side. False where none can be made.
bool MakeFolderLink(const fs::path& link, const fs::path& target) {
#ifdef _WIN32
  const std::wstring l = link.wstring(), t = target.wstring();
  const std::u16string linkText(l.begin(), l.end()), targetText(t.begin(), t.end());
  if (!win32test::MakeJunction(linkText, targetText)) win32test::MakeUnixLink(linkText, targetText);
  return GetFileAttributesW((l + L"\\Sub").c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  std::error_code error;
  fs::create_directory_symlink(target.filename(), link, error);
  return !error;
#endif
}

// Taken away before the tree is: the folder's clean-up would go through it.
void RemoveFolderLink(const fs::path& link) {
#ifdef _WIN32
  RemoveDirectoryW(link.wstring().c_str());
  const std::wstring l = link.wstring();
  if (win32test::IsWine()) win32test::RemoveUnixLink(std::u16string(l.begin(), l.end()));
#else
  std::error_code error;
  fs::remove(link, error);
#endif
}

// Folders whose files meet every way a name is decided: renamed, unchanged, taken by a file there, taken by an
// earlier file of the run (two names converging), one file named twice, a missing file, a folder named.
void MakeTree(const fs::path& root, int folders, int files) {
  for (int d = 0; d < folders; ++d) {
    const fs::path folder = root / ("Dir" + std::to_string(d));
    for (int f = 0; f < files; ++f) Write(folder / ("File" + std::to_string(f) + ".TXT"), std::to_string(d * 1000 + f));
    Write(folder / "Same.TXT", "converges " + std::to_string(d));
    Write(folder / "SAME.txt", "converges too " + std::to_string(d));
    Write(folder / "Taken.TXT", "taken " + std::to_string(d));
    Write(folder / "taken.txt", "the one there " + std::to_string(d));
    Write(folder / "done.txt", "already lower");
    fs::create_directories(folder / "Sub");
  }
}

// The list: the folders' entries taken in turn, so that every window mixes them, relative to the tree's root.
std::string ListOf(int folders, int files) {
  std::string list;
  for (int f = 0; f < files; ++f) {
    for (int d = 0; d < folders; ++d) list += "Dir" + std::to_string(d) + "/File" + std::to_string(f) + ".TXT\n";
  }
  for (int d = 0; d < folders; ++d) {
    const std::string folder = "Dir" + std::to_string(d) + "/";
    list += folder + "Same.TXT\n" + folder + "SAME.txt\n" + folder + "Taken.TXT\n" + folder + "done.txt\n";
    list += folder + "Sub\n" + folder + "Gone.TXT\n";
    // Named twice: under its old name, which the conversion then gives the file, and spelled another way.
    list += folder + "File0.TXT\n" + folder + "./File1.TXT\n" + "Dir" + std::to_string(d) + "//File2.TXT\n";
  }
  return list;
}

struct Outcome {
  CliResult result;
  std::map<std::string, std::string> tree;
};

// The output with the tree's folder written as ROOT, as the log shows it and as JSON escapes it (a Windows path's
// backslashes doubled), so that the runs in two folders compare.
std::string Rooted(std::string text, const fs::path& root) {
  const std::string plain = root.string();
  std::string escaped;
  for (const char c : plain) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  if (escaped != plain) text = Replaced(std::move(text), escaped, "ROOT");
  return Replaced(std::move(text), plain, "ROOT");
}

// The same tree and list in a folder of its own, run with `args` and then with --jobs JOBS; its paths written as
// ROOT in the output, so that two runs compare.
Outcome RunOnTree(const std::vector<std::string>& args, int folders, int files, const std::string& listExtra = "") {
  TempFolder folder;
  const fs::path root = folder.Path() / "tree";
  MakeTree(root, folders, files);
  const fs::path list = folder.Path() / "list";
  std::ofstream(list, std::ios::binary) << ListOf(folders, files) << listExtra;
  Cli cli;
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--files-from", list.string()});
  Outcome outcome{cli.Run(all, root), TreeOf(root)};
  outcome.result.out = Rooted(outcome.result.out, root);
  outcome.result.err = Rooted(outcome.result.err, root);
  return outcome;
}

// Against the run one file after another: the same output, messages, exit status, names and contents, for the log,
// the JSON lines and the counts, with as many workers as folders and with fewer.
TEST(CliParallel, WorkersRenameAsOneAfterAnother) {
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"lower, the log", {"-m", "lower"}},
      {"upper, JSON", {"-m", "upper", "--json"}},
      {"lower, quiet with counts", {"-m", "lower", "-q", "-v"}},
      {"zenkaku, the log", {"-m", "zenkaku"}},
  };
  constexpr int kFolders = 12;
  constexpr int kFiles = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> one = c.args;
    one.insert(one.end(), {"--jobs", "1"});
    const Outcome sequential = RunOnTree(one, kFolders, kFiles);
    EXPECT_EQ(sequential.result.status, 1);  // the missing files and the folders are failures
    for (const char* jobs : {"8", "3", "32"}) {
      SCOPED_TRACE(std::string("--jobs ") + jobs);
      std::vector<std::string> many = c.args;
      many.insert(many.end(), {"--jobs", jobs});
      const Outcome parallel = RunOnTree(many, kFolders, kFiles);
      EXPECT_EQ(parallel.result.status, sequential.result.status);
      EXPECT_EQ(parallel.result.out, sequential.result.out);
      EXPECT_EQ(parallel.result.err, sequential.result.err);
      EXPECT_EQ(parallel.tree, sequential.tree);
    }
    // The default chooses its workers and comes to the same.
    const Outcome chosen = RunOnTree(c.args, kFolders, kFiles);
    EXPECT_EQ(chosen.result.out, sequential.result.out);
    EXPECT_EQ(chosen.tree, sequential.tree);
  }
}

// A list longer than a window: each window's workers rename while the next window is read, and every window is
// done before the next starts, so the paths of later windows are decided as one after another too.
TEST(CliParallel, WindowAfterWindowAsOneAfterAnother) {
  constexpr int kFolders = 30;
#ifdef _WIN32
  constexpr int kFiles = 200;  // 6,000 files and more paths, still more than the first window: Wine's calls are slow
#else
  constexpr int kFiles = 500;  // 15,000 files and more paths: some windows
#endif
  const Outcome sequential = RunOnTree({"-m", "lower", "--jobs", "1"}, kFolders, kFiles);
  const Outcome parallel = RunOnTree({"-m", "lower", "--jobs", "8"}, kFolders, kFiles);
  EXPECT_EQ(parallel.result.status, sequential.result.status);
  EXPECT_EQ(parallel.result.out, sequential.result.out);
  EXPECT_EQ(parallel.result.err, sequential.result.err);
  EXPECT_EQ(parallel.tree, sequential.tree);
}

// A path through a symbolic link could reach into another folder's renames: its window goes one file after
// another, and the file named through the link and directly is renamed once, as there.
TEST(CliParallel, APathThroughALinkIsDecidedAsOneAfterAnother) {
  const std::string extra = "Link/File3.TXT\nDir1/File3.TXT\nLink/File4.TXT\n";
  const auto run = [&extra](const char* jobs) -> std::optional<Outcome> {
    TempFolder folder;
    const fs::path root = folder.Path() / "tree";
    MakeTree(root, 4, 6);
    if (!MakeFolderLink(root / "Link", root / "Dir1")) return std::optional<Outcome>();
    const fs::path list = folder.Path() / "list";
    std::ofstream(list, std::ios::binary) << ListOf(4, 6) << extra;
    Cli cli;
    Outcome outcome{cli.Run({"-m", "lower", "--jobs", jobs, "--files-from", list.string()}, root), TreeOf(root)};
    RemoveFolderLink(root / "Link");
    outcome.result.out = Rooted(outcome.result.out, root);
    outcome.result.err = Rooted(outcome.result.err, root);
    return outcome;
  };
  const std::optional<Outcome> sequential = run("1");
  if (!sequential) GTEST_SKIP() << "no link to a folder can be made here";
  const std::optional<Outcome> parallel = run("8");
  ASSERT_TRUE(parallel);
  EXPECT_EQ(parallel->result.out, sequential->result.out);
  EXPECT_EQ(parallel->result.err, sequential->result.err);
  EXPECT_EQ(parallel->tree, sequential->tree);
  EXPECT_EQ(parallel->tree.at("Dir1/file3.txt"), "1003");
}

// One folder under two paths (a bind mount; on Windows, another letter case): both spellings are one worker's, so
// the file named under each is renamed once and the names converging there are decided as one after another.
TEST(CliParallel, TwoSpellingsOfOneFolderAreOneWorkers) {
#ifdef _WIN32
  const std::string again = "dIR2";
#else
  const std::string again = "Again";
#endif
  const auto run = [&again](const char* jobs) -> std::optional<Outcome> {
    TempFolder folder;
    const fs::path root = folder.Path() / "tree";
    MakeTree(root, 6, 10);
#ifndef _WIN32
    fs::create_directories(root / "Again");
    if (mount((root / "Dir2").c_str(), (root / "Again").c_str(), nullptr, MS_BIND, nullptr) != 0) return std::nullopt;
#endif
    std::string list;
    for (int f = 0; f < 10; ++f) {
      for (int d = 0; d < 6; ++d) list += "Dir" + std::to_string(d) + "/File" + std::to_string(f) + ".TXT\n";
      list += again + "/File" + std::to_string(f) + ".TXT\n";
    }
    list += again + "/Same.TXT\nDir2/SAME.txt\n";
    const fs::path listFile = folder.Path() / "list";
    std::ofstream(listFile, std::ios::binary) << list;
    Cli cli;
    Outcome outcome{cli.Run({"-m", "lower", "--jobs", jobs, "--files-from", listFile.string()}, root), {}};
#ifndef _WIN32
    umount2((root / "Again").c_str(), MNT_DETACH);
#endif
    outcome.tree = TreeOf(root);
    outcome.result.out = Rooted(outcome.result.out, root);
    outcome.result.err = Rooted(outcome.result.err, root);
    return outcome;
  };
  const std::optional<Outcome> parallel = run("8");
  if (!parallel) GTEST_SKIP() << "a bind mount needs root (CAP_SYS_ADMIN), which this test runs without";
  const std::optional<Outcome> sequential = run("1");
  ASSERT_TRUE(sequential);
  EXPECT_EQ(parallel->result.status, sequential->result.status);
  EXPECT_EQ(parallel->result.out, sequential->result.out);
  EXPECT_EQ(parallel->result.err, sequential->result.err);
  EXPECT_EQ(parallel->tree, sequential->tree);
#ifdef _WIN32
  // The two names that converge elsewhere are one file's here.
  EXPECT_EQ(parallel->tree.at("Dir2/same.txt"), "converges too 2");
#else
  // Sixty files, each once, and one of the two converging names; the other one fails on the name taken.
  EXPECT_EQ(parallel->result.status, 1);
  EXPECT_EQ(Count(parallel->result.out, "変更 61件　変更なし 0件　失敗 1件\n"), 1u);
  EXPECT_EQ(parallel->result.err, "morvane2-cli: Dir2/SAME.txt: a file of that name exists\n");
  EXPECT_EQ(parallel->tree.at("Dir2/same.txt"), "converges 2");
  EXPECT_EQ(parallel->tree.at("Dir2/SAME.txt"), "converges too 2");
#endif
}

// The journal of a parallel run, records of several workers interleaved, takes every file back to its name.
TEST(CliParallel, UndoTakesBackAParallelRunExactly) {
  TempFolder folder;
  const fs::path root = folder.Path() / "tree";
  MakeTree(root, 16, 60);
  const auto before = TreeOf(root);
  const fs::path list = folder.Path() / "list";
  std::ofstream(list, std::ios::binary) << ListOf(16, 60);
  Cli cli;
  const CliResult run = cli.Run({"-m", "lower", "--jobs", "8", "--files-from", list.string()}, root);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(TreeOf(root), before);
  const CliResult undo = cli.Run({"--undo"});
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_EQ(TreeOf(root), before);
}

// A stop while workers rename: each finishes its file in hand, the lines of the files done come in the list's
// order, the cancel line once and last, every content kept, and the undo puts back exactly what was renamed.
TEST(CliParallel, AStopKeepsTheLinesInOrderAndTheJournalExact) {
#ifdef _WIN32
  GTEST_SKIP() << "Ctrl+C reaches only the processes of one console, which the program started here has not";
#else
  constexpr int kFolders = 20;
  constexpr int kFiles = 500;
  std::mt19937 random(std::random_device{}());
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(testing::Message() << "signal " << signal);
    TempFolder folder;
    const fs::path root = folder.Path() / "tree";
    std::string list;
    for (int f = 0; f < kFiles; ++f) {
      for (int d = 0; d < kFolders; ++d) {
        const std::string name = "Dir" + std::to_string(d) + "/File" + std::to_string(f) + ".TXT";
        Write(root / name, name);
        list += (root / name).string() + "\n";
      }
    }
    const auto before = TreeOf(root);
    const fs::path listFile = folder.Path() / "list";
    std::ofstream(listFile, std::ios::binary) << list;
    Cli cli;
    const pid_t pid = cli.Start({"-m", "lower", "--jobs", "8", "--files-from", listFile.string()});
    for (int i = 0; i < 5000 && fs::file_size(cli.OutFile()) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 50000)(random)));
    kill(pid, signal);
    const CliResult result = cli.Wait(pid);
    const auto after = TreeOf(root);
    std::multiset<std::string> contentsBefore, contentsAfter;
    for (const auto& [name, content] : before) contentsBefore.insert(content);
    for (const auto& [name, content] : after) contentsAfter.insert(content);
    EXPECT_EQ(contentsAfter, contentsBefore);
    // The files renamed are those the log names, in the order of the list.
    std::size_t renamedOnDisk = 0;
    for (const auto& [name, content] : after) renamedOnDisk += name.find("file") != std::string::npos ? 1 : 0;
    EXPECT_EQ(Count(result.out, "に変更しました\n"), renamedOnDisk);
    std::size_t lastAt = 0;
    bool inOrder = true;
    for (std::size_t at = result.out.find("[ "); at != std::string::npos; at = result.out.find("\n[ ", at + 1)) {
      const std::size_t start = result.out[at] == '\n' ? at + 3 : at + 2;
      const std::string shown = result.out.substr(start, result.out.find(" ]", start) - start);
      // The log shows a path shortened to its folder's and its own name: "/…/DirN/FileM.TXT".
      const std::size_t dir = shown.rfind("/Dir");
      if (dir == std::string::npos) continue;
      const std::string rest = shown.substr(dir + 4);
      const int d = std::stoi(rest);
      const int f = std::stoi(rest.substr(rest.find("/File") + 5));
      const std::size_t index = static_cast<std::size_t>(f * kFolders + d) + 1;
      inOrder = inOrder && index > lastAt;
      lastAt = index;
    }
    EXPECT_TRUE(inOrder) << "lines out of the list's order";
    if (result.status == 0) continue;  // the signal came after the last file
    EXPECT_EQ(result.status, 128 + signal);
    EXPECT_EQ(Count(result.out, kStopped), 1u);
    ASSERT_GE(result.out.size(), kStopped.size());
    EXPECT_EQ(result.out.substr(result.out.size() - kStopped.size()), kStopped);
    const CliResult undo = cli.Run({"--undo"});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(TreeOf(root), before);
  }
#endif
}

// A name from a pipe is renamed as soon as its line ends, while the pipe stays open: the run does not wait for a
// block of the list to fill up, nor for its end.
TEST(CliParallel, ANameFromASlowPipeIsRenamedBeforeThePipeCloses) {
#ifdef _WIN32
  GTEST_SKIP() << "the program's standard input is a file here, not a pipe";
#else
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    TempFolder folder;
    folder.Write(u"first.txt", "first");
    folder.MakeFolder(u"other");
    folder.Write(u"other/second.txt", "second");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    Cli cli;
    const pid_t pid = cli.Start({"-m", "upper", "--jobs", jobs, "--files-from", "-"}, -1, pipeFds[0]);
    close(pipeFds[0]);
    const std::string first = folder.NativeOf(u"first.txt").string() + "\n";
    const std::string second = folder.NativeOf(u"other/second.txt").string() + "\n";
    ASSERT_EQ(write(pipeFds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    ASSERT_EQ(write(pipeFds[1], second.data(), second.size()), static_cast<ssize_t>(second.size()));
    bool renamed = false;
    for (int i = 0; i < 2000 && !renamed; ++i) {
      renamed = fs::exists(folder.NativeOf(u"FIRST.TXT")) && fs::exists(folder.NativeOf(u"other/SECOND.TXT"));
      if (!renamed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(renamed) << "the names waited for the end of the list";
    EXPECT_EQ(Count(clitest::ReadAll(cli.OutFile()), "に変更しました\n"), renamed ? 2u : 0u);
    close(pipeFds[1]);
    const CliResult result = cli.Wait(pid);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Count(result.out, "に変更しました\n"), 2u);
  }
#endif
}

}  // namespace
