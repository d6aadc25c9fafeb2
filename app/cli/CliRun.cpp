// SPDX-License-Identifier: GPL-3.0-or-later
// The headless run: every path streamed through the rename step, the run log on standard output.
#include "app/cli/CliRun.h"

#include "app/cli/CliProgress.h"
#include "app/cli/CliTexts.h"
#include "app/cli/FileIdSet.h"
#include "app/cli/FileSteps.h"
#include "app/cli/WindowBoard.h"
#include "core/ArgumentWildcard.h"
#include "core/RunTally.h"
#include "core/journal/RunJournal.h"
#include "core/res/resAll.h"
#include "names/PathStyle.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/FolderReach.h"
#include "platform/InputFile.h"
#include "platform/ListInput.h"
#include "platform/ListReader.h"
#include "platform/ResolvedPath.h"
#include "platform/StopSignal.h"
#include "platform/SysError.h"
#include "platform/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace cli {

namespace {

constexpr auto kStyle = names::NativeStyle;

void Complain(const std::u16string& what, const std::u16string& why) {
  // Standard error is where failures are told; when it fails too, there is nowhere left to tell it.
  platform::WriteErr(u"morvane2-cli: " + what + u": " + why + u"\n");
}

// The CLI's modes are ConvMode values: the seven buttons' and the repairs, which are no button index.
std::optional<core::ConvMode> ModeOf(std::int16_t value) { return core::ConvModeFromValue(value); }

std::u16string Number(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// The run over every path: one file after another, or the folders in parallel. Renames within one folder
// serialise on the folder's lock, but across folders they do not, so workers that each own whole folders
// rename at once what one alone would do in turn; on a file system far off, where each request waits, the more.
// The list is taken a window at a time and grouped by folder identity, so that every name decision, being one of
// its folder's, is made as in the run one after another; a window whose entries could reach into another
// folder's (a path through a symbolic link, a relative path without a current folder) runs one after another,
// and each window is done before the next starts.
class Runner {
public:
  Runner(const CliConfig& config, core::MoveRecorder* journal)
      : m_config(config),
        m_journal(journal),
        m_shared(config),
        m_steps(m_shared, journal, &m_output),
        m_parallel(config.jobs != 1 && !config.dryRun && !config.recursive) {}

  void SetProgress(CliProgress* progress) {
    m_progress = progress;
    m_steps.SetProgress(progress);
  }

  bool GoingOn() const { return platform::StopSignal() == 0 && !m_output.Failed(); }

  void Path(const std::u16string& given) {
    if (given.empty()) return;
    if (!m_parallel) return m_steps.Path(given);
    const std::optional<std::size_t> folder = FolderOf(given);
    if (!folder) {
      // It could depend on another folder's renames: every path before it is done first, and it alone.
      RunWindow();
      return m_steps.Path(given);
    }
    // The first file goes alone and its lines out at once, so that an output that cannot be written ends the run
    // after one file here too.
    if (m_firstAlone) {
      m_firstAlone = false;
      return m_steps.Path(given);
    }
    m_window.push_back(given);
    m_folderOf.push_back(static_cast<std::uint32_t>(*folder));
    if (m_window.size() >= m_windowSize) {
      // A window of one folder goes one file after another, and the next stays short: a list of one folder
      // holds no more of itself than that.
      m_windowSize = StartWindow() ? std::min(m_windowSize * 2, kWindow) : kFirstWindow;
    } else if (m_running && m_window.size() % kDrainEvery == 0) {
      // The lines of the window at work go out while the next one is read.
      WriteRunning(false);
    }
  }

  // Renames what waits and writes out the lines of the files done so far (before the list is read further,
  // which may wait).
  void FlushOutput() {
    RunWindow();
    m_steps.FlushOutput();
  }

  void Pattern(const std::u16string& given) {
    // Its lines come after those of the paths before it.
    RunWindow();
    m_steps.Pattern(given);
  }

  ExitCode Finish() {
    RunWindow();
    m_steps.RunBatch();
    const int signal = platform::StopSignal();
    core::RunTally tally = m_steps.Tally();
    ExitCode status = m_steps.Status();
    std::uint64_t counts[3] = {m_steps.Counts()[0], m_steps.Counts()[1], m_steps.Counts()[2]};
    for (const auto& worker : m_workers) {
      tally.Add(worker->Tally());
      if (worker->Status() != ExitCode::AllRenamed) status = worker->Status();
      for (int i = 0; i < 3; ++i) counts[i] += worker->Counts()[i];
    }
    if (!m_config.dryRun && !m_output.Failed()) {
      m_steps.Closing(tally.Line(),
                      resAll::ResText(signal != 0 ? resAll::id::kRunCancelled : resAll::id::kRunFinished));
    }
    if (m_config.verbose) {
      platform::WriteErr(u"morvane2-cli: " +
                         Text(CliText::Counts, Number(counts[0]), Number(counts[1]), Number(counts[2])) + u"\n");
    }
    if (!m_output.Close()) {
      Complain(Text(CliText::WriteError), platform::ErrorText(m_output.Error()));
      status = ExitCode::SomeNotRenamed;
    }
    return signal != 0 ? StoppedBy(signal) : status;
  }

private:
  // The entries looked ahead at most: their lines are held until those before them are written, so this bounds
  // the parallel run's memory (a path and its lines an entry).
  static constexpr std::size_t kWindow = 1 << 16;
  static constexpr std::size_t kFirstWindow = 1 << 12;
  // How often the lines of the window at work are written while the next one is read, in paths read.
  static constexpr std::size_t kDrainEvery = 1024;
  // Workers where nothing says how many pay: local disks take about as many renames at once as there are cores
  // to make them (on ext4 the time of 100 folders of 500 files fell from 8 workers to 16 on 15 cores, much less
  // beyond), far file systems many more, each request there waiting on the other end.
  static constexpr unsigned kLocalJobs = 16;
  static constexpr unsigned kFarJobs = 20;

  // Every path so far done, its lines written.
  void RunWindow() {
    StartWindow();
    EndRunning();
  }

  // The window read so far is started once the one at work is done: its workers rename while the next window is
  // read. False when it went one file after another.
  bool StartWindow() {
    EndRunning();
    if (m_window.empty()) return false;
    std::vector<std::vector<std::uint32_t>> folders(m_folders.size());
    for (std::uint32_t i = 0; i < m_window.size(); ++i) folders[m_folderOf[i]].push_back(i);
    std::erase_if(folders, [](const std::vector<std::uint32_t>& entries) { return entries.empty(); });
    const bool parallel = folders.size() >= 2 && StartFolders(std::move(folders));
    if (!parallel) {
      for (const std::u16string& given : m_window) {
        if (!GoingOn()) break;
        m_steps.Path(given);
      }
    }
    m_window.clear();
    m_folderOf.clear();
    m_folders.clear();
    m_bySpelling.clear();
    m_lastFolder.clear();
    return parallel;
  }

  // The number of the folder the path is in among the folders of the window (and of the files one after another
  // before it); nothing where the path must go one after another.
  std::optional<std::size_t> FolderOf(const std::u16string& given) {
    if (!IsAbsolutePath(given) && m_shared.currentDir.empty()) return std::nullopt;
    const std::u16string resolved = platform::ResolvedPath(AbsolutePath(given, m_shared.currentDir));
    if (resolved.empty()) return std::nullopt;
    // Lists mostly name one folder's files one after another: the folder before, if it is this one's, without
    // a copy or a lookup.
    const std::size_t cut = m_lastFolder.size();
    if (cut > 1 && resolved.size() > cut + 1 && resolved[cut] == names::Separator(kStyle) &&
        resolved.compare(0, cut, m_lastFolder) == 0 &&
        resolved.find(names::Separator(kStyle), cut + 1) == resolved.npos) {
      return m_lastFolderIndex;
    }
    const std::u16string folder = names::DirNamePart(resolved, kStyle);
    if (folder.empty() || folder == resolved) return std::nullopt;
    if (const auto spelled = m_bySpelling.find(folder); spelled != m_bySpelling.end()) {
      m_lastFolder = folder;
      m_lastFolderIndex = spelled->second;
      return spelled->second;
    }
    // Two spellings of one folder (a second mount, another letter case) are one folder's entries.
    const std::optional<platform::FileId> id = platform::FolderWithoutLinks(folder);
    if (!id) return std::nullopt;
    const auto known = m_folders.emplace(*id, m_folders.size()).first;
    if (!m_far) m_far = platform::FolderIsFar(folder);
    m_bySpelling.emplace(folder, known->second);
    m_lastFolder = folder;
    m_lastFolderIndex = known->second;
    return known->second;
  }

  unsigned Jobs(std::size_t folders) const {
    unsigned jobs = m_config.jobs;
    if (jobs == 0)
      jobs = m_far.value_or(false) ? kFarJobs : std::clamp(std::thread::hardware_concurrency(), 1u, kLocalJobs);
    return static_cast<unsigned>(std::min<std::size_t>(jobs, folders));
  }

  // A window at work: its paths, its folders, each to one worker, and the lines held for the writer.
  struct Running {
    std::vector<std::u16string> paths;
    std::vector<std::vector<std::uint32_t>> folders;
    std::vector<HeldLines> held;
    std::unique_ptr<WindowBoard> board;
    std::atomic<std::size_t> next{0};  // the folder the next worker free takes
    std::vector<std::thread> threads;
    std::size_t written = 0;  // the entries whose lines are written
  };

  // The window's folders to the workers, taken in the order they first come. False when no worker could be
  // started (nothing done then, the window still to do).
  bool StartFolders(std::vector<std::vector<std::uint32_t>> folders) {
    m_steps.FlushOutput();
    const unsigned jobs = Jobs(folders.size());
    while (m_workers.size() < jobs) m_workers.push_back(std::make_unique<FileSteps>(m_shared, m_journal, nullptr));
    auto run = std::make_unique<Running>();
    run->folders = std::move(folders);
    run->held.resize(m_window.size());
    run->board = std::make_unique<WindowBoard>(m_window.size(), jobs);
    run->paths = std::move(m_window);
    Running* const at = run.get();
    const auto work = [at](FileSteps& steps) {
      const platform::FileWorker worker;
      for (;;) {
        const std::size_t folder = at->next.fetch_add(1);
        if (folder >= at->folders.size() || !steps.GoingOn()) break;
        steps.Folder(at->folders[folder], at->paths, at->held, *at->board);
      }
      at->board->WorkerEnded();
    };
    for (unsigned i = 0; i < jobs; ++i) {
      try {
        run->threads.emplace_back(work, std::ref(*m_workers[i]));
      } catch (const std::system_error&) {
        // Fewer workers than asked for: those started take every folder.
        for (unsigned missing = i; missing < jobs; ++missing) run->board->WorkerEnded();
        break;
      }
    }
    if (run->threads.empty()) {
      m_window = std::move(run->paths);
      return false;
    }
    m_running = std::move(run);
    return true;
  }

  // The window at work done: all its lines written, its workers ended.
  void EndRunning() {
    if (!m_running) return;
    WriteRunning(true);
    for (std::thread& thread : m_running->threads) thread.join();
    m_running.reset();
  }

  // The held lines of the window at work in the list's order, each entry's as soon as those before it are
  // written; after a stop, those of every entry done. `wait`: until the window is done, else what is ready now.
  void WriteRunning(bool wait) {
    Running& run = *m_running;
    while (run.written < run.held.size()) {
      const std::size_t ready = wait ? run.board->WaitFrom(run.written) : run.board->ReadyFrom(run.written);
      if (ready == run.written) return;
      for (; run.written < ready; ++run.written) {
        HeldLines& lines = run.held[run.written];
        if (m_progress) m_progress->Step();
        if (!lines.err.empty()) {
          if (m_progress) m_progress->Finish();
          platform::WriteErr(lines.err);
        }
        if (!lines.out.empty()) m_output.AddLines(lines.out);
        lines = HeldLines{};
      }
      if (const int error = m_shared.outputError.load(); error != 0) m_output.Fail(error);
      if (!m_output.Flush()) m_shared.outputFailed = true;
    }
  }

  const CliConfig& m_config;
  core::MoveRecorder* m_journal;
  CliProgress* m_progress = nullptr;
  CliOutput m_output;
  RunShared m_shared;
  FileSteps m_steps;  // the run one file after another, and every window that takes that way
  const bool m_parallel;
  std::optional<bool> m_far;  // the file system of the first folder met is far off
  bool m_firstAlone = true;
  std::vector<std::u16string> m_window;   // the paths of the window, in the list's order
  std::vector<std::uint32_t> m_folderOf;  // and the folder of each
  std::unordered_map<platform::FileId, std::size_t, FileIdHash> m_folders;  // the window's, by identity
  std::unordered_map<std::u16string, std::size_t> m_bySpelling;             // and by the spelling met
  std::u16string m_lastFolder;         // the spelling of the folder of the path before
  std::size_t m_lastFolderIndex = 0;   // and its number
  std::unique_ptr<Running> m_running;  // the window before, at work while this one is read
  // The first windows are short, so that the workers start soon and the rest of the list is read meanwhile.
  std::size_t m_windowSize = kFirstWindow;
  std::vector<std::unique_ptr<FileSteps>> m_workers;
};

// Reads the list piece by piece, so that a list of any length takes no more memory than its longest path, and
// as its bytes arrive, so that a name from a slow pipe is renamed as soon as its line ends. False when reading
// failed; a stop asked for while waiting for the list ends the reading without a failure.
bool StreamList(std::FILE* list, char separator, Runner& runner) {
  platform::ListDecoder decoder(separator);
  const auto sink = [&runner](std::u16string path) {
    if (!runner.GoingOn()) return false;
    runner.Path(path);
    return true;
  };
  char buffer[1 << 16];
  for (;;) {
    // What waits is done before a read that would wait for more.
    if (!platform::ListBytesReady(list)) runner.FlushOutput();
    int readError = 0;
    const std::size_t got = platform::ReadListBytes(list, buffer, sizeof buffer, readError);
    if (readError == EINTR) {
      // A signal came while the read waited: the handler noted it, and the stop is taken at the next path.
      if (!runner.GoingOn()) return true;
      continue;
    }
    if (readError != 0) return false;
    if (got == 0) break;  // the end of the list
    if (!decoder.Feed(std::string_view(buffer, got), sink)) return true;
  }
  decoder.Finish(sink);
  return true;
}

// The number of entries of a list that can be read twice (a file, not a pipe); 0 when it cannot be told.
std::uint64_t CountEntries(std::FILE* list, char separator) {
  if (list == stdin || std::fseek(list, 0, SEEK_SET) != 0) return 0;
  std::uint64_t count = 0;
  platform::ListDecoder decoder(separator);
  const auto sink = [&count](std::u16string) {
    ++count;
    return true;
  };
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, list)) > 0) decoder.Feed(std::string_view(buffer, got), sink);
  decoder.Finish(sink);
  if (std::ferror(list) || std::fseek(list, 0, SEEK_SET) != 0) return 0;
  return count;
}

}  // namespace

namespace {

// A run that cannot keep its journal renames nothing.
std::u16string JournalOpenErrorLine(const core::JournalOpenError& error) {
  if (!error.why.empty()) return Text(CliText::JournalNotTrusted, names::VisibleText(error.why));
  return Text(CliText::JournalCannotKeep, error.folder.empty() ? u"(no home folder)" : names::VisibleText(error.folder),
              platform::ErrorText(error.error));
}

}  // namespace

ExitCode RunCli(CliConfig config) {
  std::FILE* list = nullptr;
  if (config.filesFrom) {
    // Opened before anything is renamed: an unreadable list is a usage error with nothing done.
    if (*config.filesFrom == u"-") {
      list = platform::StandardInputAsBytes();
    } else {
      const platform::InputFile opened = platform::OpenInputFile(*config.filesFrom);
      if (!opened.file) {
        Complain(Text(CliText::CannotReadList, names::VisibleText(*config.filesFrom)),
                 platform::ErrorText(opened.error));
        return ExitCode::UsageError;
      }
      list = opened.file;
    }
  } else if (config.pathArgs.empty()) {
    // Names come from standard input, as from a find in a pipe; a terminal there would only wait for typing.
    if (platform::StdinIsTerminal()) {
      platform::WriteErr(u"morvane2-cli: " + Text(CliText::NoPathGiven) + u"\n");
      return ExitCode::UsageError;
    }
    list = platform::StandardInputAsBytes();
  }
  const std::optional<core::ConvMode> mode = ModeOf(config.mode);
  if (config.recursive && !(mode && core::IsRepair(*mode))) {
    platform::WriteErr(u"morvane2-cli: " + Text(CliText::RecursiveNotRepair) + u"\n");
    if (list && list != stdin) std::fclose(list);
    return ExitCode::UsageError;
  }

  // No rename without its journal: a run that cannot keep one does not start.
  std::unique_ptr<core::RunJournal> journal;
  if (!config.dryRun) {
    core::JournalOpenError error;
    journal = core::RunJournal::Start(config.mode, error);
    if (!journal) {
      platform::WriteErr(u"morvane2-cli: " + JournalOpenErrorLine(error) + u"\n");
      if (list && list != stdin) std::fclose(list);
      return ExitCode::SomeNotRenamed;
    }
  }

  Runner runner(config, journal.get());
  // A count on the terminal where the log itself goes to a file or a pipe and the run would look stalled.
  const bool progressWanted = CliProgress::Wanted(platform::StdoutIsTerminal(), platform::StderrIsTerminal());
  std::uint64_t total = 0;
  if (progressWanted) {
    total = config.pathArgs.size();
    if (list) {
      const std::uint64_t listed = CountEntries(list, config.listSeparator);
      total = list == stdin || listed == 0 ? 0 : total + listed;
    }
  }
  CliProgress progress(progressWanted, total, [](const std::u16string& text) { platform::WriteErr(text); });
  runner.SetProgress(&progress);
  for (const std::uint32_t index : config.pathArgs) {
    if (!runner.GoingOn()) break;
    const std::u16string given = config.argument(index);
    if (core::kArgumentWildcards && core::HoldsWildcard(given)) {
      runner.Pattern(given);
    } else {
      runner.Path(given);
    }
  }
  bool listRead = true;
  if (list) {
    if (runner.GoingOn()) listRead = StreamList(list, config.listSeparator, runner);
    if (list != stdin) std::fclose(list);
  }
  progress.Finish();
  ExitCode status = runner.Finish();
  if (journal && !journal->Mark("finished").ok()) {
    platform::WriteErr(u"morvane2-cli: " + Text(CliText::JournalNotMarked, names::VisibleText(journal->Path())) +
                       u"\n");
  }
  platform::NoteFileDone();
  if (!listRead) {
    platform::WriteErr(u"morvane2-cli: " + Text(CliText::ListReadFailed) + u"\n");
    if (status == ExitCode::AllRenamed || status == ExitCode::SomeNotRenamed) status = ExitCode::UsageError;
  }
  return status;
}

}  // namespace cli
