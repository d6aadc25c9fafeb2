// SPDX-License-Identifier: GPL-3.0-or-later
// Each system call of a rename, of adding a file, of saving the log and of saving the settings made to fail:
// the log lines and results stay honest, no file is lost, an existing log or settings file stays as it was.
#include "core/Options.h"
#include "core/RunLog.h"
#include "core/SettingsStore.h"
#include "core/TargetList.h"
#include "platform/SettingsBackend.h"
#include "platform/SysError.h"
#include "tests/core/FaultFs.h"
#include "tests/core/RenameRun.h"
#include "tests/platform/ReadOnlyFolder.h"
#include "tests/support/CaseBlindFs.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace coretest;
using testsupport::TempFolder;

const std::u16string kSaveFailed = u"セーブできませんでした。";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A small tmpfs of its own, so that a test can fill a disk for real. Needs root (skipped otherwise).
class SmallVolume {
public:
  SmallVolume() {
    std::string pattern = (fs::temp_directory_path() / "morvane2-volume-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    m_path = pattern;
    m_mounted = mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
  }
  ~SmallVolume() {
    if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
    if (!m_path.empty()) rmdir(m_path.c_str());
  }
  SmallVolume(const SmallVolume&) = delete;
  SmallVolume& operator=(const SmallVolume&) = delete;

  bool Mounted() const { return m_mounted; }
  const fs::path& Path() const { return m_path; }
  // Writes a filler file until the volume says it is full.
  void Fill() {
    const int fd = open((m_path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  }

private:
  fs::path m_path;
  bool m_mounted = false;
};

// ---- The rename step ----

enum class FailWith { Errno, Exception };

struct StepFault {
  const char* name;
  std::int16_t mode;
  std::vector<int> failing;  // the renames (counted from 1) that fail
  FailWith how;
  int error;                 // the errno of a failing rename
  std::u16string nameAfter;  // where the file is afterwards
  std::size_t renamesAsked;  // a failed first rename must not be followed by any other
  bool caseBlind = false;    // every folder taken as case-insensitive: an upper-case change takes the hop
};

void PrintTo(const StepFault& fault, std::ostream* out) { *out << fault.name; }

class RenameStepFaults : public testing::TestWithParam<StepFault> {};

// The reason line under the failure line: the system's error in the log's words, and the temporary name a file
// is left under.
std::u16string WhyLine(const StepFault& c) {
  std::u16string words;
  switch (c.how == FailWith::Exception ? ENOMEM : c.error) {
    case EACCES: words = u"アクセスが許可されていません"; break;
    case ENOSPC: words = u"ディスクの空きが足りません"; break;
    case EIO: words = u"読み書きのエラーです"; break;
    case EROFS: words = u"書き込みできないドライブです"; break;
    case ENOMEM: words = u"メモリが足りません"; break;
    default: words = platform::ErrorText(c.error); break;
  }
  std::u16string line = u"　システムが変更を拒否しました（" + words + u"）";
  if (c.nameAfter != u"readme.txt") line += u"　一時ファイル名のまま残っています：" + c.nameAfter;
  return line;
}

TEST_P(RenameStepFaults, OneFailureLineTheFileKeptAndNothingElseTouched) {
  const StepFault& c = GetParam();
  TempFolder folder;
  folder.Write(u"readme.txt", "precious");
  folder.Write(u"other.txt", "bystander");
  const std::u16string path = folder.TextOf(u"readme.txt");
  Outcome outcome;
  std::size_t asked = 0;
  {
    std::optional<testsupport::CaseBlindFs> caseBlind;
    if (c.caseBlind) caseBlind.emplace();
    FaultFs fs;
    fs.renameError = c.error;
    auto fails = [&](int count) { return std::find(c.failing.begin(), c.failing.end(), count) != c.failing.end(); };
    fs.failRename = [&](int count, const std::u16string&, const std::u16string&) { return fails(count); };
    if (c.how == FailWith::Exception) {
      fs.beforeRename = [&](int count, const std::u16string&, const std::u16string&) {
        if (fails(count)) throw std::bad_alloc();
      };
    }
    outcome = Change(path, c.mode);
    asked = fs.renames.size();
  }
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.lines, FailedLines(path, kFailed, WhyLine(c))) << Shown(outcome.lines);
  EXPECT_TRUE(outcome.renamed.empty());
  EXPECT_EQ(asked, c.renamesAsked);
  EXPECT_EQ(folder.Contents(),
            (std::map<std::u16string, std::string>{{c.nameAfter, "precious"}, {u"other.txt", "bystander"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RenameStepFaults,
    testing::Values(
        StepFault{"full_width_rename_no_permission", 5, {1}, FailWith::Errno, EACCES, u"readme.txt", 1},
        StepFault{"full_width_rename_disk_full", 5, {1}, FailWith::Errno, ENOSPC, u"readme.txt", 1},
        StepFault{"upper_hop_first_step_no_permission", 0, {2}, FailWith::Errno, EACCES, u"readme.txt", 2, true},
        StepFault{"upper_hop_second_step_disk_full", 0, {3}, FailWith::Errno, ENOSPC, u"readme.txt", 4, true},
        StepFault{"upper_hop_second_and_back_fail", 0, {3, 4}, FailWith::Errno, EIO, u"readme.txt" + kTemp, 4, true},
        StepFault{"short_name_rename_cross_device", 3, {1}, FailWith::Errno, EXDEV, u"readme.txt", 1},
        StepFault{"name83_direct_rename_no_permission", 4, {1}, FailWith::Errno, EACCES, u"readme.txt", 1},
        StepFault{"name83_direct_rename_read_only_volume", 4, {1}, FailWith::Errno, EROFS, u"readme.txt", 1},
        StepFault{"upper_first_rename_throws", 0, {1}, FailWith::Exception, 0, u"readme.txt", 1},
        StepFault{"upper_unless_lfn_hop_second_step_throws", 1, {3}, FailWith::Exception, 0, u"readme.txt", 4, true},
        StepFault{"upper_hop_second_and_back_throw", 0, {3, 4}, FailWith::Exception, 0, u"readme.txt" + kTemp, 4, true},
        StepFault{"name83_direct_rename_throws", 4, {1}, FailWith::Exception, 0, u"readme.txt", 1}),
    [](const testing::TestParamInfo<StepFault>& info) { return std::string(info.param.name); });

// SIGTERM at each moment of a hop, in a child whose SIGTERM ends it: it dies once the file has its old or new
// name again, never under the temporary one. A process-wide stop may land on any thread, so the signal also comes
// to another thread of the child, as it does to a toolkit's or the journal's.
struct StopInHop {
  const char* name;
  int signalBefore;  // the rename (counted from 1) before which the signal comes
  std::vector<int> failing;
  std::u16string nameAfter;
  bool toOtherThread = false;
};

void PrintTo(const StopInHop& stop, std::ostream* out) { *out << stop.name; }

class RenameStepStops : public testing::TestWithParam<StopInHop> {};

TEST_P(RenameStepStops, TheFileEndsUnderItsOldOrNewNameNeverTheTemporaryOne) {
  const StopInHop& c = GetParam();
  TempFolder folder;
  folder.Write(u"readme.txt", "precious");
  const std::u16string path = folder.TextOf(u"readme.txt");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGTERM, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    std::thread other([] { std::this_thread::sleep_for(std::chrono::seconds(30)); });
    const pthread_t otherThread = other.native_handle();
    other.detach();
    testsupport::CaseBlindFs caseBlind;
    FaultFs fs;
    fs.renameError = EIO;
    fs.beforeRename = [&](int count, const std::u16string&, const std::u16string&) {
      if (count != c.signalBefore) return;
      if (!c.toOtherThread) {
        raise(SIGTERM);
        return;
      }
      pthread_kill(otherThread, SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // time for it to take its course there
    };
    fs.failRename = [&](int count, const std::u16string&, const std::u16string&) {
      return std::find(c.failing.begin(), c.failing.end(), count) != c.failing.end();
    };
    Change(path, 0);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{c.nameAfter, "precious"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RenameStepStops,
    testing::Values(StopInHop{"before_the_first_step", 2, {}, u"README.TXT"},
                    StopInHop{"before_the_second_step", 3, {}, u"README.TXT"},
                    StopInHop{"before_a_second_step_that_fails", 3, {3}, u"readme.txt"},
                    StopInHop{"before_the_rename_back", 4, {3}, u"readme.txt"},
                    StopInHop{"to_another_thread_before_the_second_step", 3, {}, u"README.TXT", true},
                    StopInHop{"to_another_thread_before_the_rename_back", 4, {3}, u"readme.txt", true}),
    [](const testing::TestParamInfo<StopInHop>& info) { return std::string(info.param.name); });

// A programming error in a rename is no failure of the disk: it reaches the caller, not the log as "not renamed".
TEST(RenameStepErrors, ALogicErrorFromTheRenameReachesTheCaller) {
  TempFolder folder;
  folder.Write(u"readme.txt", "precious");
  FaultFs fs;
  fs.beforeRename = [](int, const std::u16string&, const std::u16string&) { throw std::logic_error("planted"); };
  EXPECT_THROW(Change(folder.TextOf(u"readme.txt"), 0), std::logic_error);
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"readme.txt", "precious"}}));
}

// ---- Adding a file: the lookup and the open check ----

TEST(AddingFaults, AFileWhoseLookupOrOpenCheckFailsIsSkippedSilently) {
  TempFolder folder;
  folder.MakeFolder(u"sub");
  folder.Write(u"sub/readme.txt", "r");
  folder.Write(u"other.txt", "o");
  const std::u16string file = folder.TextOf(u"sub/readme.txt");
  const struct {
    const char* name;
    std::function<bool(const std::u16string&)> lookup, open;
  } cases[] = {
      {"the folder's lookup fails", [&](const std::u16string& p) { return p == folder.TextOf(u"sub"); }, nullptr},
      {"the file's lookup fails", [&](const std::u16string& p) { return p == file; }, nullptr},
      {"the open check fails", nullptr, [&](const std::u16string& p) { return p == file; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::RecordingUi ui;
    core::TargetList targets(ui);
    FaultFs fs;
    fs.failLookup = c.lookup;
    fs.failOpen = c.open;
    EXPECT_TRUE(targets.Gaibu_ListInAdd(file));
    EXPECT_TRUE(targets.Gaibu_ListInAdd(folder.TextOf(u"other.txt")));
    ASSERT_EQ(targets.Count(), 1);
    EXPECT_EQ(targets.Entry(0), folder.TextOf(u"other.txt"));
    EXPECT_TRUE(ui.messages.empty());
  }
}

// ---- Saving the log: real failures of the disk ----

// Shows a save dialog that returns a chosen name, and lets the test change the disk as the dialog closes.
class SaveDialogUi : public testsupport::RecordingUi {
public:
  std::function<void()> onClose;
  std::optional<std::u16string> SaveFileName(const std::u16string& suffix, const std::u16string& filter) override {
    auto name = RecordingUi::SaveFileName(suffix, filter);
    if (onClose) onClose();
    return name;
  }
};

core::RunLog LongLog() {
  core::RunLog log;
  for (int i = 0; i < 4000; ++i) log.ListInAdd(u"[ /a/b/c/d/ファイル名" + std::u16string(40, u'x') + u" ]");
  return log;
}

TEST(LogSaveFaults, ADiskThatFillsUpLeavesTheOldLogAndNoTemporaryFile) {
  SmallVolume volume;
  if (!volume.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  std::ofstream(volume.Path() / "run.LOG", std::ios::binary) << "the log of yesterday\r\n";
  volume.Fill();
  const core::RunLog log = LongLog();
  SaveDialogUi ui;
  ui.saveName = platform::TextFromNative((volume.Path() / "run.LOG").string());
  log.LogSave(ui);
  EXPECT_EQ(ui.questions.size(), 1u);  // replace the existing file? Yes
  EXPECT_EQ(ui.messages, std::vector<std::u16string>{kSaveFailed});
  EXPECT_EQ(ReadAll(volume.Path() / "run.LOG"), "the log of yesterday\r\n");
  EXPECT_EQ(NamesIn(volume.Path()), (std::vector<std::string>{"filler", "run.LOG"}));
}

TEST(LogSaveFaults, AReadOnlyFolderLeavesTheOldLog) {
  TempFolder folder;
  folder.Write(u"run.LOG", "the log of yesterday\r\n");
  testplatform::ReadOnlyFolder readOnly(folder.Path());
  if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
  const core::RunLog log = LongLog();
  SaveDialogUi ui;
  ui.saveName = folder.TextOf(u"run.LOG");
  log.LogSave(ui);
  EXPECT_EQ(ui.messages, std::vector<std::u16string>{kSaveFailed});
  EXPECT_EQ(ReadAll(folder.NativeOf(u"run.LOG")), "the log of yesterday\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"run.LOG"});
}

TEST(LogSaveFaults, TheFolderRemovedWhileTheDialogClosesShowsTheMessage) {
  TempFolder folder;
  folder.MakeFolder(u"logs");
  const core::RunLog log = LongLog();
  SaveDialogUi ui;
  ui.saveName = folder.TextOf(u"logs/run.LOG");
  ui.onClose = [&] { fs::remove_all(folder.NativeOf(u"logs")); };
  log.LogSave(ui);
  EXPECT_EQ(ui.messages, std::vector<std::u16string>{kSaveFailed});
  EXPECT_TRUE(folder.Names().empty());
}

TEST(LogSaveFaults, ANameThatIsAFolderShowsTheMessageAndLeavesTheFolder) {
  TempFolder folder;
  folder.MakeFolder(u"run.LOG");
  folder.Write(u"run.LOG/inside.txt", "inside");
  const core::RunLog log = LongLog();
  SaveDialogUi ui;
  ui.saveName = folder.TextOf(u"run.LOG");
  log.LogSave(ui);
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(ui.messages, std::vector<std::u16string>{kSaveFailed});
  EXPECT_EQ(ReadAll(folder.NativeOf(u"run.LOG/inside.txt")), "inside");
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"run.LOG"});
}

// ---- Saving the settings at shutdown: the real store in a folder that refuses writes ----

class ShutdownSettings : public testing::Test {
protected:
  void SetUp() override {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) m_oldXdg = xdg;
  }
  void TearDown() override {
    if (m_oldXdg) {
      setenv("XDG_CONFIG_HOME", m_oldXdg->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  void UseConfig(const fs::path& config) { setenv("XDG_CONFIG_HOME", config.c_str(), 1); }

  // One run of the program from its start to its shutdown: the Options loaded, changed, saved and flushed.
  static bool RunAndShutDown(std::int16_t autoExe) {
    auto backend = platform::OpenUserSettings();
    core::SettingsStore store(*backend);
    core::Options options;
    core::OptionLoad(store, options);
    options.AutoExe = autoExe;
    core::OptionSave(store, options);
    return store.Flush();
  }

  // Both locations on disk: the current one from an earlier run, and the older one still there.
  static void EarlierRuns(const fs::path& config) {
    ASSERT_TRUE(RunAndShutDown(3));
    fs::create_directories(config / "Morvane2");
    std::ofstream(config / "Morvane2" / "settings.ini", std::ios::binary) << "[Morvane2]\nVersion=1.01\nAutoExe=4\n";
  }

  static std::map<std::string, std::string> Files(const fs::path& config) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(config)) {
      if (entry.is_regular_file()) files[entry.path().lexically_relative(config).string()] = ReadAll(entry.path());
    }
    return files;
  }

private:
  std::optional<std::string> m_oldXdg;
};

TEST_F(ShutdownSettings, AReadOnlySettingsFolderLeavesBothLocationsAsTheyWere) {
  TempFolder home;
  const fs::path config = home.Path() / "config";
  UseConfig(config);
  EarlierRuns(config);
  const auto before = Files(config);
  ASSERT_EQ(before.count("Pelkora's Soft/settings.ini"), 1u);
  {
    testplatform::ReadOnlyFolder current(config / "Pelkora's Soft");
    testplatform::ReadOnlyFolder older(config / "Morvane2");
    testplatform::ReadOnlyFolder top(config);
    if (!current.Active() || !older.Active() || !top.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
    EXPECT_FALSE(RunAndShutDown(5));
  }
  EXPECT_EQ(Files(config), before);
}

TEST_F(ShutdownSettings, AReadOnlyConfigurationFolderGetsNoSettingsFolder) {
  TempFolder home;
  const fs::path config = home.Path() / "config";
  fs::create_directory(config);
  UseConfig(config);
  {
    testplatform::ReadOnlyFolder top(config);
    if (!top.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
    EXPECT_FALSE(RunAndShutDown(5));
  }
  EXPECT_TRUE(fs::is_empty(config));
}

TEST_F(ShutdownSettings, ADiskThatIsFullLeavesTheSettingsFileAsItWas) {
  SmallVolume volume;
  if (!volume.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  UseConfig(volume.Path());
  ASSERT_TRUE(RunAndShutDown(3));
  const auto before = Files(volume.Path());
  volume.Fill();
  const std::string filler = ReadAll(volume.Path() / "filler");
  EXPECT_FALSE(RunAndShutDown(5));
  auto after = Files(volume.Path());
  EXPECT_EQ(after["filler"], filler);
  after.erase("filler");
  EXPECT_EQ(after, before);
}

}  // namespace
