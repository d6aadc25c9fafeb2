// SPDX-License-Identifier: GPL-3.0-or-later
// The windowed program's own work against morvane2-cli doing the same: an interactive run over 1,000 files, and
// adding 1,000 files from a folder of 10,000. The window is real (offscreen platform) and repaints as it runs.
#include "core/Session.h"
#include "core/UserInterface.h"
#include "kit/FileList.h"
#include "tests/support/MemorySettings.h"
#include "ui/frmMorvane.h"
#include "ui/mdiInDir.h"
#include "ui/mdiInFile.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class SilentUi : public core::UserInterface {
public:
  void Message(const std::u16string&) override {}
  bool Question(const std::u16string&) override { return true; }
  void SetClipboard(const std::u16string&) override {}
  std::optional<std::u16string> SaveFileName(const std::u16string&, const std::u16string&) override { return {}; }
};

fs::path WorkFolder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/m2guibench.XXXXXX";
    const char* made = mkdtemp(pattern);
    return fs::path(made ? made : "/tmp/m2guibench");
  }();
  return folder;
}

std::string Numbered(const char* prefix, int i, const char* suffix) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%05d%s", prefix, i, suffix);
  return name;
}

// count fresh lower-case files; returns their paths.
std::vector<std::string> FreshFiles(const fs::path& folder, int count) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    const fs::path path = folder / Numbered("file", i, ".txt");
    std::ofstream(path) << i;
    paths.push_back(path.string());
  }
  return paths;
}

// Runs the program with the arguments and waits for it; false when it could not be started or failed.
bool RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

std::u16string Text(const fs::path& path) { return QString::fromStdString(path.string()).toStdU16String(); }

// One program window for every benchmark, loaded and shown as the program does.
struct Program {
  SilentUi ui;
  testsupport::MemorySettings settings;
  core::Session session{ui, settings};
  std::unique_ptr<ui::frmMorvane> window;
  Program() {
    window = std::make_unique<ui::frmMorvane>(session);
    window->MDIForm_Load();
    window->show();
    QApplication::processEvents();
  }
};

Program& TheProgram() {
  static Program program;
  return program;
}

void BM_WindowRun1000(benchmark::State& state) {
  Program& program = TheProgram();
  const fs::path folder = WorkFolder() / "run";
  for (auto _ : state) {
    state.PauseTiming();
    program.session.targets.RefreshForm();
    program.session.renamed.Clear();
    for (const auto& path : FreshFiles(folder, 1000)) program.session.targets.ListInAdd(Text(path));
    state.ResumeTiming();
    program.window->btnExe_Click(0);
    state.PauseTiming();
    if (program.session.targets.Count() != 0 || program.session.renamed.Count() != 1000)
      state.SkipWithError("not every file was renamed");
    state.ResumeTiming();
  }
}

void BM_CliRun1000(benchmark::State& state) {
  const fs::path folder = WorkFolder() / "run";
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> args{MORVANE2_CLI, "--mode", "upper"};
    for (const auto& path : FreshFiles(folder, 1000)) args.push_back(path);
    state.ResumeTiming();
    if (!RunProcess(args)) state.SkipWithError("morvane2-cli failed");
  }
}

// A folder of 10,000 files of which 1,000 match "*.txt".
fs::path TenThousand() {
  const fs::path folder = WorkFolder() / "many";
  if (!fs::exists(folder)) {
    fs::create_directories(folder);
    for (int i = 0; i < 10000; ++i) std::ofstream(folder / Numbered("entry", i, i % 10 == 0 ? ".txt" : ".dat")) << i;
  }
  return folder;
}

void BM_WindowAdd1000Of10000(benchmark::State& state) {
  Program& program = TheProgram();
  const fs::path folder = TenThousand();
  program.window->InFile()->FilePattern(u"*.txt");
  for (auto _ : state) {
    state.PauseTiming();
    program.session.targets.RefreshForm();
    program.window->InDir()->DirName(Text(WorkFolder()));
    state.ResumeTiming();
    // Opening the folder in the folder pane lists it in the file pane; then "add all".
    program.window->InDir()->DirName(Text(folder));
    program.window->InFile()->btnAddAll_Click();
    state.PauseTiming();
    if (program.session.targets.Count() != 1000) state.SkipWithError("not 1,000 files added");
    state.ResumeTiming();
  }
}

void BM_CliAdd1000Of10000(benchmark::State& state) {
  const fs::path folder = TenThousand();
  // The shell picks the 1,000 names out of 10,000; the dry run takes each in as the target list does.
  const std::string script = std::string("exec '") + MORVANE2_CLI + "' --dry-run '" + folder.string() + "'/*.txt";
  for (auto _ : state) {
    if (!RunProcess({"/bin/sh", "-c", script})) state.SkipWithError("morvane2-cli failed");
  }
}

BENCHMARK(BM_WindowRun1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CliRun1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_WindowAdd1000Of10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CliAdd1000Of10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Neither the program nor Qt reads or writes the user's settings.
  qputenv("XDG_CONFIG_HOME", (WorkFolder() / "config").string().c_str());
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheProgram().window.reset();
  fs::remove_all(WorkFolder());
  return 0;
}
