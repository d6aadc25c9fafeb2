// SPDX-License-Identifier: GPL-3.0-or-later
// What a run waits for before its first rename to have its journal: one made at the press, one prepared ahead
// (the window's), and the steps the press took before journals were prepared (the folder's flush among them).
#include "core/journal/NextJournal.h"
#include "core/journal/RunJournal.h"
#include "platform/JournalFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The journals' home in a temporary folder of the local disk (not a tmpfs, where a flush costs nothing).
class BenchHome {
public:
  BenchHome() {
    std::random_device random;
    const char* base = std::getenv("MORVANE2_BENCH_DIR");
    m_home =
        fs::path(base ? base : fs::current_path().string()) / ("morvane2-bench-journal-" + std::to_string(random()));
    fs::create_directories(m_home);
#ifdef _WIN32
    _putenv_s("LOCALAPPDATA", m_home.string().c_str());
#else
    setenv("XDG_STATE_HOME", m_home.c_str(), 1);
#endif
  }
  ~BenchHome() {
    std::error_code error;
    fs::remove_all(m_home, error);
  }
  const fs::path& Path() const { return m_home; }

private:
  fs::path m_home;
};

BenchHome& Home() {
  static BenchHome home;
  return home;
}

// The journal closed as a run that renamed nothing closes it: removed, so the folder does not grow.
void Close(core::RunJournal& journal) { benchmark::DoNotOptimize(journal.Mark("finished")); }

void BM_StartAtThePress(benchmark::State& state) {
  Home();
  for (auto _ : state) {
    core::JournalOpenError error;
    auto journal = core::RunJournal::Start(2, error);
    state.PauseTiming();
    if (!journal) state.SkipWithError("no journal");
    Close(*journal);
    journal.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartAtThePress)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BeginPrepared(benchmark::State& state) {
  Home();
  core::NextJournal next;
  for (auto _ : state) {
    state.PauseTiming();
    next.Prepare();
    if (!next.Ready()) state.SkipWithError("no prepared journal");
    state.ResumeTiming();
    core::JournalOpenError error;
    auto journal = next.Begin(2, error);
    state.PauseTiming();
    if (!journal) state.SkipWithError("no journal");
    Close(*journal);
    journal.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BeginPrepared)->Unit(benchmark::kMicrosecond)->UseRealTime();

#ifndef _WIN32
// Before journals were prepared, the press made the file, took its lock, flushed the folder's entry and wrote
// the header before the first rename.
void BM_MakeLockFlushFolderWrite(benchmark::State& state) {
  const fs::path folder = Home().Path() / "bare";
  fs::create_directories(folder);
  int n = 0;
  for (auto _ : state) {
    const std::string path = (folder / ("j" + std::to_string(++n))).string();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    flock(fd, LOCK_EX | LOCK_NB);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(dir);
    close(dir);
    benchmark::DoNotOptimize(write(fd, "Morvane2 journal 2\nrun\t2027-01-01 00:00:00\tpid 1\tmode 2\n", 54));
    state.PauseTiming();
    close(fd);
    unlink(path.c_str());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MakeLockFlushFolderWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
#endif

}  // namespace
