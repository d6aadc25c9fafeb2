// SPDX-License-Identifier: GPL-3.0-or-later
// The headless run: every path streamed through the rename step, the run log on standard output.
#include "app/cli/CliRun.h"

#include "app/cli/CliOutput.h"
#include "app/cli/CliProgress.h"
#include "app/cli/CliTexts.h"
#include "app/cli/CompactSet.h"
#include "app/cli/FileIdSet.h"
#include "app/cli/WindowBoard.h"
#include "core/ArgumentWildcard.h"
#include "core/FileNames.h"
#include "core/FolderTree.h"
#include "core/RenamePlan.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/RunTally.h"
#include "core/basMorvane.h"
#include "core/journal/FileMover.h"
#include "core/journal/RunJournal.h"
#include "core/res/resAll.h"
#include "names/PathStyle.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/FolderReach.h"
#include "platform/InputFile.h"
#include "platform/JsonText.h"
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
#include <functional>
#include <memory>
#include <mutex>
#include <new>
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
constexpr char16_t kSeparator = names::Separator(kStyle);

void Complain(const std::u16string& what, const std::u16string& why) {
  // Standard error is where failures are told; when it fails too, there is nowhere left to tell it.
  platform::WriteErr(u"morvane2-cli: " + what + u": " + why + u"\n");
}

struct PathKeyHash {
  std::uint64_t operator()(std::uint64_t key) const noexcept { return key; }
};

// The CLI's modes are ConvMode values: the seven buttons' and the repairs, which are no button index.
std::optional<core::ConvMode> ModeOf(std::int16_t value) { return core::ConvModeFromValue(value); }

core::RunPlanner MakePlanner(const CliConfig& config) {
  const core::PlanDepth depth = config.dryRun ? core::PlanDepth::Preview : core::PlanDepth::Run;
  const std::optional<core::ConvMode> mode = ModeOf(config.mode);
  core::RunPlanner planner =
      mode ? core::RunPlanner(*mode, config.options, depth) : core::RunPlanner(config.mode, config.options, depth);
  planner.SetForce(config.force);
  planner.SetFolders(config.recursive);
  return planner;
}

bool IsAbsolute(const std::u16string& given) {
  // Windows paths are made whole by the resolution itself (GetFullPathNameW).
  if constexpr (kStyle == names::PathStyle::Posix) return given[0] == u'/';
  return true;
}

// The current folder is read once: the run never changes it. Only called with a current folder known.
std::u16string Absolute(const std::u16string& given, const std::u16string& currentDir) {
  if (IsAbsolute(given)) return given;
  return currentDir.back() == kSeparator ? currentDir + given : currentDir + kSeparator + given;
}

// What every file of the run is decided against, whichever worker takes it: the names given so far, the files
// done. The workers each own whole folders, so what they find here of another folder never decides a file.
struct RunShared {
  explicit RunShared(const CliConfig& runConfig) : config(runConfig), planner(MakePlanner(runConfig)) {}

  const CliConfig& config;
  core::RunPlanner planner;  // keeps its names under its own lock
  std::mutex doneMutex;      // over doneFiles and linkedEntries
  FileIdSet doneFiles;       // the files done, so that a file named twice is renamed once
  // The entries done of the files with more than one, where they are now: only such files cost a path.
  std::unordered_multimap<platform::FileId, std::u16string, FileIdHash> linkedEntries;
  CompactSet<std::uint64_t, PathKeyHash> plannedNames{0};  // dry run: the new names planned, by PathKey
  // Parallel: the output failed (the writer tells), or a worker ran out of memory for a line (its error).
  std::atomic<bool> outputFailed{false};
  std::atomic<int> outputError{0};
  const std::u16string currentDir = platform::Fs().CurrentDir();
};

// The steps of the files one after another: of the whole run, or of a worker's folders in a parallel one, whose
// lines are held for the writer (m_lines) instead of being written.
class FileSteps {
public:
  // `output` null: a worker's, whose lines go where Take points them.
  FileSteps(RunShared& shared, core::MoveRecorder* journal, CliOutput* output)
      : m_shared(shared),
        m_config(shared.config),
        m_output(output),
        m_moves(journal),
        m_context{m_log, m_renamed, m_config.options, journal, &m_tally, &m_moves} {}
  FileSteps(const FileSteps&) = delete;
  FileSteps& operator=(const FileSteps&) = delete;

  void SetProgress(CliProgress* progress) { m_progress = progress; }

  // False once the run must stop: a signal asked for it, or the output failed.
  bool GoingOn() const {
    if (platform::StopSignal() != 0) return false;
    if (m_output) return !m_output->Failed();
    return !m_shared.outputFailed.load() && m_shared.outputError.load() == 0;
  }

  void Path(const std::u16string& given) {
    if (given.empty()) return;
    if (m_progress) m_progress->Step();
    PathSteps(given);
    // The lines go out a batch of files at a time, one write for many. The batches start at one file and
    // double up to their size, so that an output that cannot be written ends the run after the first file and
    // a short run writes as it goes. At once on a terminal, where someone watches them come, and once a stop
    // is asked for, which ends the run after this file. A run killed without a chance to stop (SIGKILL) may
    // miss the batch's lines on its output; its journal has them all. The files are renamed with their batch:
    // the batch's intents go to the journal in one write before its first rename.
    if (++m_filesPending >= m_batch || m_outputIsTerminal || platform::StopSignal() != 0) {
      FlushOutput();
      m_batch = std::min(m_batch * 2, kFilesPerWrite);
    }
    platform::NoteFileDone();
  }

  // Renames the files waiting and writes out the lines of the files done so far (before the list is read
  // further, which may wait).
  void FlushOutput() {
    RunBatch();
    if (m_output) m_output->Flush();
    m_filesPending = 0;
  }

  // A worker's folder: its entries of the window in the list's order, each entry's lines held in `held`. The
  // entries whose lines are complete are told to the board a batch at a time.
  void Folder(const std::vector<std::uint32_t>& entries, const std::vector<std::u16string>& window,
              std::vector<HeldLines>& held, WindowBoard& board) {
    for (const std::uint32_t entry : entries) {
      if (!GoingOn()) break;
      m_lines = &held[entry];
      m_unfinished.push_back(entry);
      PathSteps(window[entry]);
      // Nothing waiting: every entry taken so far has its lines.
      // On a terminal each file's lines go out at once, as one after another.
      if (m_waiting.empty() || ++m_filesPending >= (m_outputIsTerminal ? 1 : kFilesPerWrite)) EndBatch(board);
      platform::NoteFileDone();
    }
    EndBatch(board);
    m_lines = nullptr;
  }

  // An argument with wildcards (Windows): every file it matches, in the file pane's order.
  void Pattern(const std::u16string& given) {
    const std::vector<std::u16string> matches = core::ExpandWildcard(given);
    if (matches.empty()) return Skip(given, Text(CliText::NoMatch));
    for (const auto& match : matches) {
      if (!GoingOn()) return;
      Path(match);
    }
  }

  // The log's closing lines, after every file.
  void Closing(const std::u16string& tally, const std::u16string& last) {
    m_log.ListInAdd(tally);
    m_log.ListInAdd(last);
    TakeLog();
  }

  // Renames the files checked and planned so far: their intents go to the journal in one write, then each file
  // is renamed and logged in the list's order. A stop asked for before a file leaves it and those after it as
  // they are.
  void RunBatch() {
    if (m_waiting.empty()) return;
    if (GoingOn()) {
      for (const Waiting& waiting : m_waiting) {
        if (waiting.entry.outcome == core::PlanOutcome::Rename) {
          m_moves.Add({waiting.entry.oldPath, waiting.entry.newPath, core::LookedUpIdentity(waiting.entry)});
        }
      }
      // Not recorded, no move of the batch is made: each file says so.
      (void)m_moves.Record();
      for (const Waiting& waiting : m_waiting) {
        if (!GoingOn()) {
          m_moves.Drop();
          break;
        }
        Execute(waiting);
        platform::NoteFileDone();
      }
    }
    m_moves.Clear();
    m_waiting.clear();
  }

  const core::RunTally& Tally() const { return m_tally; }
  ExitCode Status() const { return m_status; }
  const std::uint64_t* Counts() const { return m_counts; }

private:
  // A file checked and planned, waiting for its batch's renames.
  struct Waiting {
    std::u16string given;
    core::PlanEntry entry;
    platform::FileId id;
    std::uint32_t links = 1;
    HeldLines* lines = nullptr;  // a worker's: where the file's lines are held
  };

  void EndBatch(WindowBoard& board) {
    RunBatch();
    m_filesPending = 0;
    board.Done(m_unfinished);
    m_unfinished.clear();
  }

  // The checks of a path run ahead of the renames of the files before it only where they cannot depend on them:
  // where the path finds a file that no waiting rename moves. Any other finding (nothing there, a folder, a file
  // met before, a new name taken by a waiting one) first lets the waiting files be renamed, then looks again,
  // so each path is decided as if every file before it were done. True when there were files waiting.
  bool Settle() {
    if (m_waiting.empty()) return false;
    RunBatch();
    return true;
  }

  bool DoneBefore(const platform::FileId& id) {
    const std::lock_guard<std::mutex> lock(m_shared.doneMutex);
    return m_shared.doneFiles.Contains(id);
  }

  void PathSteps(const std::u16string& given) {
    // A relative path against a current folder that is gone would name some other file, under "/" or anywhere.
    if (!IsAbsolute(given) && m_shared.currentDir.empty()) {
      if (Settle()) return PathSteps(given);
      return Skip(given, Text(CliText::NoCurrentFolder));
    }
    const std::u16string resolved = platform::ResolvedPath(Absolute(given, m_shared.currentDir));
    // One look tells the name's stored spelling, that the file is there, that it is no folder, that it can be
    // read, and which file it is; the plan uses it too.
    std::optional<platform::EntryLook> look;
    const std::u16string longPath = resolved.empty() ? resolved : m_longPaths.Look(resolved, look);
    if (longPath.empty() || !look || look->info.kind == platform::EntryKind::Folder || !look->readable ||
        (!m_waiting.empty() && DoneBefore(look->info.id))) {
      if (Settle()) return PathSteps(given);
    }
    if (longPath.empty() || !look) {
      if (!resolved.empty() && (DoneUnderNewName(resolved) || PlannedUnderNewName(resolved))) return;
      return Skip(given, Text(CliText::NoSuchFile));
    }
    const platform::EntryInfo& info = look->info;
    if (info.kind == platform::EntryKind::Folder) {
      if (m_config.recursive) return TreeSteps(longPath);
      return Skip(given, Text(CliText::IsAFolder));
    }
    if (!look->readable) return Skip(given, Text(CliText::CannotBeRead));
    EntrySteps(given, longPath, info);
    // A symbolic link may be a folder of the paths after it: none of them is looked at before it is renamed.
    if (info.kind == platform::EntryKind::Other || info.reparsePoint) RunBatch();
  }

  // A repair of a folder and every name under it, deepest first and the folder's own name last, each entry
  // planned, renamed and logged as a file given on its own is.
  void TreeSteps(const std::u16string& folder) {
    RunBatch();
    const core::FolderTree tree = core::TreeDeepestFirst(folder);
    for (const std::u16string& unreadable : tree.unreadable) Skip(unreadable, Text(CliText::FolderNotListed));
    for (const std::u16string& path : tree.paths) {
      if (!GoingOn()) return;
      const std::optional<platform::EntryInfo> info = platform::Fs().Lookup(path);
      if (!info) {
        Skip(path, Text(CliText::NoSuchFile));
        continue;
      }
      EntrySteps(path, path, *info);
      // One at a time: a folder's rename changes the paths under it.
      FlushOutput();
    }
  }

  // True when the file is done already under this very entry (one file is one entry, whatever spelling named
  // it); else it counts as done from now on.
  bool AlreadyDone(const platform::EntryInfo& info, const std::u16string& longPath) {
    const std::lock_guard<std::mutex> lock(m_shared.doneMutex);
    return !m_shared.doneFiles.Insert(info.id) && (info.links <= 1 || EntryDone(info.id, longPath));
  }

  void NoteEntry(const platform::FileId& id, const std::u16string& path) {
    const std::lock_guard<std::mutex> lock(m_shared.doneMutex);
    m_shared.linkedEntries.emplace(id, path);
  }

  void EntrySteps(const std::u16string& given, const std::u16string& longPath, const platform::EntryInfo& info) {
    // One file is one entry, whatever spelling named it (another letter case, a link to its folder); but a file
    // of more than one hard link has an entry under each name, and each entry is converted.
    if (AlreadyDone(info, longPath)) return;

    core::PlanEntry entry = m_shared.planner.Plan(longPath, info);
    if (m_config.dryRun) {
      const bool renamed = entry.outcome == core::PlanOutcome::Rename || entry.outcome == core::PlanOutcome::Unchanged;
      // One line per file, its two fields apart: a tab or a line break in a name is shown in the visible form.
      if (m_config.json) {
        Record(entry.oldPath, entry.newPath, OutcomeOf(entry.outcome, renamed), core::PlanReason(entry));
      } else if (!m_config.quiet) {
        // The old path's bytes that are not text are shown as \xNN, so that two such names can be told apart.
        Out(names::VisibleBytes(entry.oldPath) + u"\t" + (renamed ? names::VisibleBytes(entry.newPath) : u""));
      }
      Count(OutcomeOf(entry.outcome, renamed));
      if (renamed) {
        Note(given, core::PlanReason(entry, CliLanguage()));
      } else {
        Fail(given, core::PlanReason(entry, CliLanguage()));
      }
      if (info.links > 1) NoteEntry(info.id, entry.oldPath);
      // The real run would find the file under this name from now on.
      if (entry.outcome == core::PlanOutcome::Rename && entry.newPath != entry.oldPath) {
        m_shared.plannedNames.Insert(PathKey(entry.newPath));
      }
      return;
    }
    // The name may be free once a waiting file fails to take it.
    if (entry.outcome == core::PlanOutcome::TakenInRun && Settle()) entry = m_shared.planner.Plan(longPath, info);
    m_waiting.push_back({given, std::move(entry), info.id, info.links, m_lines});
  }

  void Execute(const Waiting& waiting) {
    HeldLines* const lines = m_lines;
    m_lines = waiting.lines;
    const std::u16string& given = waiting.given;
    const core::PlanEntry& entry = waiting.entry;
    core::StepReport report;
    const bool renamed = core::ExecutePlanEntry(m_context, entry, &report) == 0;
    if (m_config.json) {
      Record(entry.oldPath, entry.newPath, OutcomeOf(report.outcome, renamed), core::StepReason(report));
    }
    Count(OutcomeOf(report.outcome, renamed));
    if (!renamed) {
      // The new name it did not take is free for the entries after it.
      m_shared.planner.NotRenamed(entry);
      Fail(given, core::StepReason(report, CliLanguage()));
    } else {
      Note(given, core::StepReason(report, CliLanguage()));
    }
    if (waiting.links > 1) {
      const bool moved = renamed && entry.outcome == core::PlanOutcome::Rename;
      NoteEntry(waiting.id, moved ? entry.newPath : entry.oldPath);
    }
    TakeLog();
    // The renamed files are not shown: emptied, the list stays one file long.
    m_renamed.Clear();
    m_lines = lines;
  }

  // A line of standard output: written with the batch, or held for the writer.
  void Out(const std::u16string& line) {
    if (!m_lines) return m_output->Add(line);
    m_lines->out += line;
    m_lines->out += u'\n';
  }

  void OutOfMemory() {
    if (m_output) return m_output->Fail(ENOMEM);
    int none = 0;
    m_shared.outputError.compare_exchange_strong(none, ENOMEM);
  }

  // Standard error is where failures are told; when it fails too, there is nowhere left to tell it.
  void Complain(const std::u16string& what, const std::u16string& why) {
    const std::u16string line = u"morvane2-cli: " + what + u": " + why + u"\n";
    if (m_lines) {
      m_lines->err += line;
    } else {
      platform::WriteErr(line);
    }
  }

  // The file's lines go from the log to the output here, outside the step, so that a line that cannot be taken
  // is a failure of the output and not a line silently missing. Emptied, the log stays one file long.
  void TakeLog() {
    if (m_config.json || m_config.quiet) return m_log.RefreshForm();
    try {
      for (int i = 0; i < m_log.Count(); ++i) Out(m_log.Line(i));
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    }
    m_log.RefreshForm();
  }

  // True when the path names an entry done before, of a file with more than one (the done files' lock held).
  bool EntryDone(const platform::FileId& id, const std::u16string& path) {
    const auto [first, last] = m_shared.linkedEntries.equal_range(id);
    for (auto it = first; it != last; ++it) {
      if (platform::Fs().SameEntry(it->second, path)) return true;
    }
    return false;
  }

  // A file renamed a moment ago no longer answers to the name it was given by, but the name the conversion
  // gives that spelling finds it: named twice, done once. Decided by identity, so that a file of that name which
  // this run did not touch still makes the spelling a missing file.
  bool DoneUnderNewName(const std::u16string& path) {
    const std::optional<core::ConvMode> mode = ModeOf(m_config.mode);
    if (!mode) return false;
    const std::u16string newPath = core::NewPathGet(path, *mode, m_config.options);
    if (newPath.empty() || newPath == path) return false;
    const std::optional<platform::FileId> id = platform::Fs().Identity(newPath);
    return id && DoneBefore(*id);
  }

  // The dry run renames nothing, so a later spelling of a new name it planned finds no file: it is the file the
  // real run would have renamed a moment before, named twice and done once there too.
  bool PlannedUnderNewName(const std::u16string& path) {
    if (!m_config.dryRun) return false;
    const std::u16string longPath = m_longPaths.InLongFolder(path);
    if (longPath.empty()) return false;
    if (m_shared.plannedNames.Contains(PathKey(longPath))) return true;
    const std::optional<core::ConvMode> mode = ModeOf(m_config.mode);
    if (!mode) return false;
    const std::u16string newPath = core::NewPathGet(longPath, *mode, m_config.options);
    return !newPath.empty() && m_shared.plannedNames.Contains(PathKey(newPath));
  }

  // Eight bytes a planned name; two paths sharing a 64-bit hash are too unlikely to weigh against holding every
  // path of a long list.
  static std::uint64_t PathKey(const std::u16string& path) { return MixBits(std::hash<std::u16string>{}(path)); }

  // Why a file that bears its name kept it, where that is worth saying (a name that is not UTF-8).
  void Note(const std::u16string& given, const std::u16string& why) {
    if (why.empty()) return;
    if (m_progress) m_progress->Finish();
    Complain(names::VisibleText(given), why);
  }

public:
  // A path that did not come as far as the plan: not there, a folder, unreadable, a pattern without a match.
  void Skip(const std::u16string& given, const std::u16string& why) {
    if (m_config.json) Record(given, {}, "skipped", why);
    Count("skipped");
    m_tally.Failed();  // a file left out before its step is a failure of the run
    Fail(given, why);
  }

private:
  static std::string_view OutcomeOf(core::PlanOutcome outcome, bool renamed) {
    if (!renamed) return "failed";
    return outcome == core::PlanOutcome::Unchanged ? "unchanged" : "renamed";
  }

  void Count(std::string_view outcome) { ++m_counts[outcome == "renamed" ? 0 : outcome == "unchanged" ? 1 : 2]; }

  // One JSON object on one line; a name that is not text is given by its bytes.
  void Record(const std::u16string& oldPath, const std::u16string& newPath, std::string_view outcome,
              const std::u16string& reason) {
    std::string line = "{\"old\": " + platform::JsonName(oldPath) +
                       ", \"new\": " + (newPath.empty() ? std::string("null") : platform::JsonName(newPath)) +
                       ", \"outcome\": \"" + std::string(outcome) + "\", \"reason\": " +
                       (reason.empty() ? std::string("null") : platform::JsonString(TrimmedReason(reason))) + "}";
    Out(platform::TextFromUtf8(line));
  }

  // The reasons of the log begin with an ideographic space that indents them there.
  static std::u16string TrimmedReason(const std::u16string& reason) {
    std::size_t start = 0;
    while (start < reason.size() && reason[start] == u'\u3000') ++start;
    return reason.substr(start);
  }

  void Fail(const std::u16string& given, const std::u16string& why) {
    // The message starts on a clean line; the count comes back with the next file.
    if (m_progress) m_progress->Finish();
    Complain(names::VisibleText(given), why);
    m_status = ExitCode::SomeNotRenamed;
  }

  RunShared& m_shared;
  const CliConfig& m_config;
  CliOutput* m_output;
  CliProgress* m_progress = nullptr;
  core::RunLog m_log;
  core::RenamedList m_renamed;
  core::RunTally m_tally;
  core::MoveBatch m_moves;
  core::RenameContext m_context;
  std::vector<Waiting> m_waiting;  // checked and planned, not yet renamed
  HeldLines* m_lines = nullptr;    // a worker's: where the lines of the file in hand are held
  std::vector<std::uint32_t> m_unfinished;  // a worker's: the entries taken whose lines may not be complete
  ExitCode m_status = ExitCode::AllRenamed;
  std::uint64_t m_counts[3] = {};  // renamed, unchanged, not renamed (failed or skipped)
  static constexpr int kFilesPerWrite = 256;
  int m_filesPending = 0;  // files whose lines are not yet written out
  int m_batch = 1;         // files of the batch under way
  const bool m_outputIsTerminal = platform::StdoutIsTerminal();
  core::LongPathCache m_longPaths;
};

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
    // While the run has met one folder only, nothing would go in parallel: its files go one after another as
    // they come, held nowhere (the first file alone, so that an output that cannot be written ends the run after
    // one file here too).
    if (!m_windowStarted) {
      if (!m_soleFolder || *m_soleFolder == *folder) {
        m_soleFolder = folder;
        return m_steps.Path(given);
      }
      m_windowStarted = true;
    }
    m_window.push_back(given);
    m_folderOf.push_back(static_cast<std::uint32_t>(*folder));
    if (m_window.size() >= m_windowSize) {
      StartWindow();
      m_windowSize = std::min(m_windowSize * 2, kWindow);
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
      m_steps.Closing(tally.Line(), resAll::ResText(signal != 0 ? resAll::id::kRunCancelled : resAll::id::kRunFinished));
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
  // to make them, far file systems many more, each request there waiting on the other end.
  static constexpr unsigned kLocalJobs = 8;
  static constexpr unsigned kFarJobs = 20;

  // Every path so far done, its lines written.
  void RunWindow() {
    StartWindow();
    EndRunning();
  }

  // The window read so far is started once the one at work is done: its workers rename while the next window is
  // read. The folders met stay known while no window has started, so that the sole folder keeps its number.
  void StartWindow() {
    EndRunning();
    if (m_window.empty()) return;
    std::vector<std::vector<std::uint32_t>> folders(m_folders.size());
    for (std::uint32_t i = 0; i < m_window.size(); ++i) folders[m_folderOf[i]].push_back(i);
    std::erase_if(folders, [](const std::vector<std::uint32_t>& entries) { return entries.empty(); });
    if (folders.size() < 2 || !StartFolders(std::move(folders))) {
      for (const std::u16string& given : m_window) {
        if (!GoingOn()) break;
        m_steps.Path(given);
      }
    }
    m_window.clear();
    m_folderOf.clear();
    m_folders.clear();
    m_bySpelling.clear();
  }

  // The number of the folder the path is in among the folders of the window (and of the files one after another
  // before it); nothing where the path must go one after another.
  std::optional<std::size_t> FolderOf(const std::u16string& given) {
    if (!IsAbsolute(given) && m_shared.currentDir.empty()) return std::nullopt;
    const std::u16string resolved = platform::ResolvedPath(Absolute(given, m_shared.currentDir));
    if (resolved.empty()) return std::nullopt;
    const std::u16string folder = names::DirNamePart(resolved, kStyle);
    if (folder.empty() || folder == resolved) return std::nullopt;
    if (const auto spelled = m_bySpelling.find(folder); spelled != m_bySpelling.end()) return spelled->second;
    // Two spellings of one folder (a second mount, another letter case) are one folder's entries.
    const std::optional<platform::FileId> id = platform::FolderWithoutLinks(folder);
    if (!id) return std::nullopt;
    const auto known = m_folders.emplace(*id, m_folders.size()).first;
    if (!m_far) m_far = platform::FolderIsFar(folder);
    m_bySpelling.emplace(folder, known->second);
    return known->second;
  }

  unsigned Jobs(std::size_t folders) const {
    unsigned jobs = m_config.jobs;
    if (jobs == 0) jobs = m_far.value_or(false) ? kFarJobs : std::clamp(std::thread::hardware_concurrency(), 1u, kLocalJobs);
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
  std::optional<std::size_t> m_soleFolder;  // the folder of the files before the first window, while only one
  bool m_windowStarted = false;             // a second folder came: the paths go to windows from now on
  std::vector<std::u16string> m_window;     // the paths of the window, in the list's order
  std::vector<std::uint32_t> m_folderOf;    // and the folder of each
  std::unordered_map<platform::FileId, std::size_t, FileIdHash> m_folders;  // the window's, by identity
  std::unordered_map<std::u16string, std::size_t> m_bySpelling;            // and by the spelling met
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
