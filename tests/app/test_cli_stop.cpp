// SPDX-License-Identifier: GPL-3.0-or-later
// morvane2-cli stopped from outside: signals at random moments, a reader that goes away, output that cannot be
// written. Each run must end between two files, say why, and leave every file whole under one of its names.
#include "tests/app/CliProcess.h"

#include "platform/Text.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clitest::Cli;
using clitest::CliResult;
using clitest::OutputTo;
using testsupport::TempFolder;

const std::string kDone = "全て終了しました\n";
const std::string kStopped = "中断しました\n";
const std::u16string kTemp = u".Tmpらりぃ";

std::multiset<std::string> ContentsOf(const TempFolder& folder) { return testsupport::ContentSet(folder.Contents()); }

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

bool AnyTemporary(const TempFolder& folder) {
  const auto names = folder.Names();
  return std::any_of(names.begin(), names.end(), [](const std::u16string& name) {
    return name.size() > kTemp.size() && name.compare(name.size() - kTemp.size(), kTemp.size(), kTemp) == 0;
  });
}

// Waits until the program has printed something, so that it is past its start and its handlers are in place.
void WaitForOutput(const fs::path& out) {
  for (int i = 0; i < 5000; ++i) {
    std::error_code error;
    if (fs::file_size(out, error) > 0 && !error) return;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// SIGTERM and SIGINT, each at a few random moments of a run over 10,000 files, the conversion changing every time
// so that each run has work: the run ends after a whole file with the cancel line and 128 + the signal, no file
// stays under its temporary name, every content is still there, and the log tells exactly the files renamed.
TEST(CliStop, SignalsAtRandomMomentsStopBetweenTwoFiles) {
  constexpr int kFiles = 10000;
  TempFolder folder;
  const fs::path list = folder.Path().parent_path() / (folder.Path().filename().string() + ".list");
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "file_%05d.txt", i);
    std::ofstream(folder.Path() / name, std::ios::binary) << "content " << i;
  }
  const auto before = ContentsOf(folder);
  std::mt19937 random(std::random_device{}());
  Cli cli;
  const struct {
    int signal;
    const char* mode;
  } rounds[] = {{SIGTERM, "upper"}, {SIGINT, "lower"}, {SIGTERM, "upper"}, {SIGINT, "lower"}};
  const auto upperCount = [&folder] {
    const auto names = folder.Names();
    return static_cast<std::size_t>(std::count_if(
        names.begin(), names.end(), [](const std::u16string& name) { return name.rfind(u"FILE_", 0) == 0; }));
  };
  for (const auto& round : rounds) {
    SCOPED_TRACE(testing::Message() << "signal " << round.signal << ", mode " << round.mode);
    const std::size_t upperBefore = upperCount();
    {
      // The files under the names they bear now.
      std::ofstream listOut(list, std::ios::binary);
      for (const auto& name : folder.Names()) listOut << folder.NativeOf(name).string() << '\n';
    }
    const pid_t pid = cli.Start({"-m", round.mode, "--files-from", list.string()});
    WaitForOutput(cli.OutFile());
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 200000)(random)));
    kill(pid, round.signal);
    const CliResult result = cli.Wait(pid);

    EXPECT_FALSE(AnyTemporary(folder));
    EXPECT_EQ(ContentsOf(folder), before);
    ASSERT_EQ(folder.Names().size(), static_cast<std::size_t>(kFiles));
    if (result.status == 0) {
      // The signal came after the last file.
      EXPECT_TRUE(result.out.size() >= kDone.size() &&
                  result.out.compare(result.out.size() - kDone.size(), kDone.size(), kDone) == 0);
      continue;
    }
    EXPECT_EQ(result.status, 128 + round.signal);
    ASSERT_GE(result.out.size(), kStopped.size());
    EXPECT_EQ(result.out.substr(result.out.size() - kStopped.size()), kStopped);
    EXPECT_EQ(Count(result.out, kDone), 0u);
    // As many files changed their case as the log says were renamed.
    const std::size_t upperAfter = upperCount();
    const std::size_t renamed = Count(result.out, "に変更しました\n");
    EXPECT_EQ(std::string(round.mode) == "upper" ? upperAfter - upperBefore : upperBefore - upperAfter, renamed);
  }
  fs::remove(list);
}

// A stop while one batch is renamed and the next already checked: the files checked but not renamed keep their
// names, the log tells exactly the files renamed, and the undo takes back every one of them from the journal.
TEST(CliStop, AStopAmidTheBatchesLeavesTheJournalTakingBackExactlyTheFilesRenamed) {
  constexpr int kFiles = 20000;
  std::mt19937 random(std::random_device{}());
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(testing::Message() << "signal " << signal);
    TempFolder folder;
    const fs::path list = folder.Path().parent_path() / (folder.Path().filename().string() + ".list");
    {
      std::ofstream listOut(list, std::ios::binary);
      for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "FILE_%05d.TXT", i);
        std::ofstream(folder.Path() / name, std::ios::binary) << "content " << i;
        listOut << (folder.Path() / name).string() << '\n';
      }
    }
    const auto before = folder.Contents();
    Cli cli;
    const pid_t pid = cli.Start({"-m", "lower", "--files-from", list.string()});
    WaitForOutput(cli.OutFile());
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100000)(random)));
    kill(pid, signal);
    const CliResult result = cli.Wait(pid);
    fs::remove(list);
    EXPECT_FALSE(AnyTemporary(folder));
    EXPECT_EQ(ContentsOf(folder), testsupport::ContentSet(before));
    const auto names = folder.Names();
    const auto renamed = static_cast<std::size_t>(std::count_if(
        names.begin(), names.end(), [](const std::u16string& name) { return name.rfind(u"file_", 0) == 0; }));
    EXPECT_EQ(Count(result.out, "に変更しました\n"), renamed);
    if (result.status != 0) {
      EXPECT_EQ(result.status, 128 + signal);
      EXPECT_EQ(Count(result.out, kStopped), 1u);
      EXPECT_TRUE(result.out.ends_with(kStopped));
    }
    const CliResult undo = cli.Run({"--undo"});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(folder.Contents(), before);
  }
}

// The lines go out in batches, yet a run waiting for more of its list has written those of every file done, and
// a stop then adds the cancel line once, last. The list is read as it arrives, so the run renames every path whose
// line has ended and then waits for the end of the last.
TEST(CliStop, ARunWaitingForItsListHasWrittenTheLinesOfEveryFileDone) {
  constexpr int kFiles = 3000;
  TempFolder folder;
  std::string list;
  for (int i = 0; i < kFiles; ++i) {
    const std::u16string name = u"f" + platform::TextFromUtf8(std::to_string(i)) + u".txt";
    folder.Write(name, "x");
    list += folder.NativeOf(name).string() + "\n";
  }
  list.pop_back();
  ASSERT_GT(list.size(), std::size_t{1} << 16);
  const auto renamedOnDisk = [&folder] {
    const auto names = folder.Names();
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(), [](const std::u16string& name) { return name[0] == u'F'; }));
  };
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  fcntl(pipeFds[1], F_SETPIPE_SZ, 1 << 20);
  Cli cli;
  const pid_t pid = cli.Start({"-m", "upper", "--files-from", "-"}, -1, pipeFds[0]);
  close(pipeFds[0]);
  ASSERT_EQ(write(pipeFds[1], list.data(), list.size()), static_cast<ssize_t>(list.size()));
  // Until the renames have stopped for a while: the run waits for the list.
  std::size_t renamed = 0;
  for (int still = 0, i = 0; still < 40 && i < 4000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::size_t now = renamedOnDisk();
    still = now == renamed && now > 0 ? still + 1 : 0;
    renamed = now;
  }
  ASSERT_GT(renamed, 0u);
  ASSERT_EQ(renamed, static_cast<std::size_t>(kFiles - 1)) << "a path whose line has ended is not renamed yet";
  EXPECT_EQ(Count(clitest::ReadAll(cli.OutFile()), "に変更しました\n"), renamed)
      << "lines of files done held back while the list waits";
  kill(pid, SIGHUP);
  const CliResult result = cli.Wait(pid);
  close(pipeFds[1]);
  EXPECT_EQ(result.status, 128 + SIGHUP);
  EXPECT_EQ(Count(result.out, "に変更しました\n"), renamedOnDisk());
  EXPECT_EQ(Count(result.out, kStopped), 1u);
  ASSERT_GE(result.out.size(), kStopped.size());
  EXPECT_EQ(result.out.substr(result.out.size() - kStopped.size()), kStopped);
  EXPECT_EQ(folder.Names().size(), static_cast<std::size_t>(kFiles));
}

// A list read from a pipe that stays open and silent: a signal still stops the run at once instead of waiting for
// the next path, with the files already named done.
TEST(CliStop, ASignalStopsARunWaitingForItsList) {
  TempFolder folder;
  folder.Write(u"a.txt", "a");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  Cli cli;
  const pid_t pid = cli.Start({"-m", "upper", "--files-from", "-", folder.NativeOf(u"a.txt").string()}, -1, pipeFds[0]);
  close(pipeFds[0]);
  WaitForOutput(cli.OutFile());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGHUP);
  const CliResult result = cli.Wait(pid);
  close(pipeFds[1]);
  EXPECT_EQ(result.status, 128 + SIGHUP);
  ASSERT_GE(result.out.size(), kStopped.size());
  EXPECT_EQ(result.out.substr(result.out.size() - kStopped.size()), kStopped);
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"A.TXT", "a"}}));
}

// A reader that holds its end open and never reads: the run blocks writing its log, and SIGTERM still ends it at
// once with 128 + 15, every file whole under one of its names; also where standard error goes to that reader too
// (2>&1), so that telling the write error would wait for ever as well.
TEST(CliStop, ASignalStopsARunBlockedWritingToAReaderThatNeverReads) {
  for (const bool errorsToo : {false, true}) {
    SCOPED_TRACE(errorsToo ? "standard error to the reader too" : "standard output only");
    TempFolder folder;
    std::vector<std::string> args = {"-m", "upper"};
    for (int i = 0; i < 2000; ++i) {
      const std::string name = "f" + std::to_string(i) + ".txt";
      std::ofstream(folder.Path() / name, std::ios::binary) << name;
      args.push_back((folder.Path() / name).string());
    }
    const auto before = ContentsOf(folder);
    const fs::path fifo = folder.Path() / ".." / (folder.Path().filename().string() + ".fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened for both directions, so that the open does not wait and the reader is never gone.
    const int fd = open(fifo.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    Cli cli;
    const pid_t pid = cli.Start(args, fd, -1, errorsToo ? fd : -1);
    // Waits until the pipe is all but full and stays so for a while: the program is blocked in its write (one
    // that does not fit the room left waits whole).
    const int capacity = fcntl(fd, F_GETPIPE_SZ);
    int queued = 0;
    int still = 0;
    for (int i = 0; i < 2000 && still < 30; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      int now = 0;
      ioctl(fd, FIONREAD, &now);
      still = now == queued && now > capacity - 4096 ? still + 1 : 0;
      queued = now;
    }
    ASSERT_EQ(still, 30) << queued << " bytes of " << capacity << " in the pipe";
    if (errorsToo) {
      // Filled to the last byte, so that even a short message waits.
      const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      ASSERT_GE(filler, 0);
      while (write(filler, "x", 1) == 1) {
      }
      close(filler);
    }
    kill(pid, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 400 && !ended; ++i) {
      siginfo_t info = {};
      ended = waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) kill(pid, SIGKILL);
    const CliResult result = cli.Wait(pid);
    close(fd);
    fs::remove(fifo);
    EXPECT_TRUE(ended) << "still blocked four seconds after SIGTERM";
    EXPECT_EQ(result.status, 128 + SIGTERM);
    EXPECT_FALSE(AnyTemporary(folder));
    EXPECT_EQ(ContentsOf(folder), before);
  }
}

// The reader of the log goes away after three lines while x001.txt to x100.txt are turned into the names their
// twins X001.TXT to X100.TXT already bear: the run ends with a write error after the file it was on, and both
// files of every pair are still there, none under a temporary name.
TEST(CliStop, AReaderThatGoesAwayStrandsNoFile) {
  TempFolder folder;
  std::vector<std::string> args = {"-m", "0"};
  for (int i = 1; i <= 100; ++i) {
    char lower[16], upper[16];
    std::snprintf(lower, sizeof lower, "x%03d.txt", i);
    std::snprintf(upper, sizeof upper, "X%03d.TXT", i);
    std::ofstream(folder.Path() / lower, std::ios::binary) << "lower " << i;
    std::ofstream(folder.Path() / upper, std::ios::binary) << "upper " << i;
    args.push_back((folder.Path() / lower).string());
  }
  if (folder.Names().size() != 200) GTEST_SKIP() << "the temporary folder ignores letter case";
  const auto before = folder.Contents();

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // A pipe of one page holds less than the run's log (about 10 KB), so the run is still writing when the reader
  // goes away, however fast it refuses the files.
  ASSERT_GT(fcntl(pipeFds[1], F_SETPIPE_SZ, 4096), 0);
  Cli cli;
  const pid_t pid = cli.Start(args, pipeFds[1]);
  close(pipeFds[1]);
  // head -n 3
  std::string got;
  char c = 0;
  while (std::count(got.begin(), got.end(), '\n') < 3 && read(pipeFds[0], &c, 1) == 1) got.push_back(c);
  close(pipeFds[0]);
  const CliResult result = cli.Wait(pid);

  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("morvane2-cli: write error: "), std::string::npos) << result.err;
  EXPECT_EQ(folder.Contents(), before);
}

// Output that cannot be written is a failure told on standard error, after the file the run was on: the first
// file is renamed, the second is not touched.
TEST(CliStop, OutputThatCannotBeWrittenEndsTheRunWithStatus1) {
  const struct {
    const char* name;
    OutputTo output;
    std::vector<std::string> extra;
  } cases[] = {
      {"a full disk", OutputTo::DevFull, {}},
      {"no standard output", OutputTo::Closed, {}},
      {"an output opened for reading", OutputTo::ReadOnly, {}},
      {"a full disk, dry run", OutputTo::DevFull, {"-n"}},
  };
  Cli cli;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write(u"a.txt", "a");
    folder.Write(u"b.txt", "b");
    std::vector<std::string> args = {"-m", "upper"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    args.push_back(folder.NativeOf(u"a.txt").string());
    args.push_back(folder.NativeOf(u"b.txt").string());
    const CliResult result = cli.Run(args, {}, "", c.output);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("morvane2-cli: write error: ", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    const bool dry = !c.extra.empty();
    EXPECT_EQ(folder.Contents(),
              (std::map<std::u16string, std::string>{{dry ? u"a.txt" : u"A.TXT", "a"}, {u"b.txt", "b"}}));
  }
  for (const char* option : {"--version", "--help"}) {
    SCOPED_TRACE(option);
    const CliResult result = cli.Run({option}, {}, "", OutputTo::DevFull);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("morvane2-cli: write error: ", 0), 0u) << result.err;
  }
}

}  // namespace
