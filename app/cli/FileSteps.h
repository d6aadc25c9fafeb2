// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a run's files one after another: of the whole run, or of one worker's folders in a parallel run,
// with what every worker shares.
#pragma once

#include "app/cli/CliConfig.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliProgress.h"
#include "app/cli/CompactSet.h"
#include "app/cli/ExitCode.h"
#include "app/cli/FileIdSet.h"
#include "app/cli/WindowBoard.h"
#include "core/FileNames.h"
#include "core/RenamePlan.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/RunTally.h"
#include "core/basMorvane.h"
#include "core/journal/FileMover.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace cli {

struct PathKeyHash {
  std::uint64_t operator()(std::uint64_t key) const noexcept { return key; }
};

// True for a path that needs no current folder (Windows: every path, made whole by its resolution).
bool IsAbsolutePath(const std::u16string& given);
// The path against the current folder, which the run reads once and never changes; only with one known.
std::u16string AbsolutePath(const std::u16string& given, const std::u16string& currentDir);

// What every file of the run is decided against, whichever worker takes it: the names given so far, the files
// done. The workers each own whole folders, so what they find here of another folder never decides a file.
struct RunShared {
  explicit RunShared(const CliConfig& runConfig);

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
  // `output` null: a worker's, whose lines are held where Folder points them.
  FileSteps(RunShared& shared, core::MoveRecorder* journal, CliOutput* output)
      : m_shared(shared),
        m_output(output),
        m_moves(journal),
        m_context(m_log, m_renamed, shared.config.options, journal, &m_tally, &m_moves),
        // On a terminal each file's lines go out as it is done, which the file after it waits for.
        m_piped(output != nullptr && !shared.config.dryRun && !shared.config.recursive && !m_outputIsTerminal) {}
  FileSteps(const FileSteps&) = delete;
  FileSteps& operator=(const FileSteps&) = delete;
  ~FileSteps();

  void SetProgress(CliProgress* progress) { m_progress = progress; }

  // False once the run must stop: a signal asked for it, or the output failed.
  bool GoingOn() const;

  void Path(const std::u16string& given);

  // Renames the files waiting and writes out the lines of the files done so far (before the list is read
  // further, which may wait).
  void FlushOutput();

  // A worker's folder: its entries of the window in the list's order, each entry's lines held in `held`. The
  // entries whose lines are complete are told to the board a batch at a time.
  void Folder(const std::vector<std::uint32_t>& entries, const std::vector<std::u16string>& window,
              std::vector<HeldLines>& held, WindowBoard& board);

  // An argument with wildcards (Windows): every file it matches, in the file pane's order.
  void Pattern(const std::u16string& given);

  // The log's closing lines, after every file.
  void Closing(const std::u16string& tally, const std::u16string& last);

  // Renames the files checked and planned so far: their intents go to the journal in one write, then each file
  // is renamed and logged in the list's order. A stop asked for before a file leaves it and those after it as
  // they are. Nothing is in the renaming thread's hands after it.
  void RunBatch();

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

  void EndBatch(WindowBoard& board);

  // The batch's intents in one write, then each file renamed and logged; emptied.
  void RenameBatch(std::vector<Waiting>& batch);

  // The run one after another renames a batch on a thread of its own while this one checks the next: the
  // waiting files go to it once it is done with the batch before. False where they cannot (no thread to be had).
  bool HandOver(bool flush);
  // Until the renaming thread is idle, then writes what it held.
  void WaitIdle();
  void WriteRenamed(bool flush);
  void RenamingThread();
  // Files checked that are not yet renamed: waiting here or in the renaming thread's hands.
  bool AnyUnrenamed() const { return !m_waiting.empty() || m_busy.load(); }

  // The checks of a path run ahead of the renames of the files before it only where they cannot depend on them:
  // where the path finds a file that no waiting rename moves. Any other finding (nothing there, a folder, a file
  // met before, a new name taken by a waiting one) first lets the waiting files be renamed, then looks again,
  // so each path is decided as if every file before it were done. True when there were files waiting, or when
  // the look overlapped the renaming thread's work (`overlapped`), which it may have caught mid-rename.
  bool Settle(bool overlapped = false);

  bool DoneBefore(const platform::FileId& id);

  void PathSteps(const std::u16string& given);
  void SettledSteps(const std::u16string& given);

  // A repair of a folder and every name under it, deepest first and the folder's own name last, each entry
  // planned, renamed and logged as a file given on its own is.
  void TreeSteps(const std::u16string& folder);

  // True when the file is done already under this very entry (one file is one entry, whatever spelling named
  // it); else it counts as done from now on.
  bool AlreadyDone(const platform::EntryInfo& info, const std::u16string& longPath);

  void NoteEntry(const platform::FileId& id, const std::u16string& path);

  void EntrySteps(const std::u16string& given, const std::u16string& longPath, const platform::EntryInfo& info);

  void Execute(const Waiting& waiting);

  // A line of standard output: written with the batch, or held for the writer.
  void Out(const std::u16string& line);

  void OutOfMemory();

  // Standard error is where failures are told; when it fails too, there is nowhere left to tell it.
  void Complain(const std::u16string& what, const std::u16string& why);

  // The file's lines go from the log to the output here, outside the step, so that a line that cannot be taken
  // is a failure of the output and not a line silently missing. Emptied, the log stays one file long.
  void TakeLog();

  // True when the path names an entry done before, of a file with more than one (the done files' lock held).
  bool EntryDone(const platform::FileId& id, const std::u16string& path);

  // A file renamed a moment ago no longer answers to the name it was given by, but the name the conversion
  // gives that spelling finds it: named twice, done once. Decided by identity, so that a file of that name which
  // this run did not touch still makes the spelling a missing file.
  bool DoneUnderNewName(const std::u16string& path);

  // The dry run renames nothing, so a later spelling of a new name it planned finds no file: it is the file the
  // real run would have renamed a moment before, named twice and done once there too.
  bool PlannedUnderNewName(const std::u16string& path);

  // Eight bytes a planned name; two paths sharing a 64-bit hash are too unlikely to weigh against holding every
  // path of a long list.
  static std::uint64_t PathKey(const std::u16string& path) { return MixBits(std::hash<std::u16string>{}(path)); }

  // Why a file that bears its name kept it, where that is worth saying (a name that is not UTF-8).
  void Note(const std::u16string& given, const std::u16string& why);

public:
  // A path that did not come as far as the plan: not there, a folder, unreadable, a pattern without a match.
  void Skip(const std::u16string& given, const std::u16string& why);

private:
  static std::string_view OutcomeOf(core::PlanOutcome outcome, bool renamed);

  void Count(std::string_view outcome) { ++m_counts[outcome == "renamed" ? 0 : outcome == "unchanged" ? 1 : 2]; }

  // One JSON object on one line; a name that is not text is given by its bytes.
  void Record(const std::u16string& oldPath, const std::u16string& newPath, std::string_view outcome,
              const std::u16string& reason);

  // The reasons of the log begin with an ideographic space that indents them there.
  static std::u16string TrimmedReason(const std::u16string& reason);

  void Fail(const std::u16string& given, const std::u16string& why);

  RunShared& m_shared;
  const CliConfig& m_config = m_shared.config;
  CliOutput* m_output;
  CliProgress* m_progress = nullptr;
  core::RunLog m_log;
  core::RenamedList m_renamed;
  core::RunTally m_tally;
  core::MoveBatch m_moves;
  core::RenameContext m_context;
  std::vector<Waiting> m_waiting;           // checked and planned, not yet renamed
  HeldLines* m_lines = nullptr;             // a worker's: where the lines of the file in hand are held
  std::vector<std::uint32_t> m_unfinished;  // a worker's: the entries taken whose lines may not be complete
  ExitCode m_status = ExitCode::AllRenamed;
  std::uint64_t m_counts[3] = {};  // renamed, unchanged, not renamed (failed or skipped)
  static constexpr int kFilesPerWrite = 256;
  int m_filesPending = 0;  // files whose lines are not yet written out
  int m_batch = 1;         // files of the batch under way
  const bool m_outputIsTerminal = platform::StdoutIsTerminal();
  core::LongPathCache m_longPaths;

  // The renaming thread (the run one after another alone; not the dry run, not a tree). While it is busy it owns
  // the batch in flight, the output, the log, the counts and the status; the checking thread touches them only
  // after waiting until it is idle.
  const bool m_piped;
  bool m_pipeFailed = false;  // no thread could be started: the batches are renamed here
  std::vector<Waiting> m_inFlight;
  platform::FileSystem::FolderHold m_inFlightFolder;
  // True on the renaming thread while it renames a batch. Its lines for standard error are held for the checking
  // thread then: a write that waits on a reader must be interrupted by a stop, which the process's first thread
  // takes. Those of standard output wait in the output.
  bool m_renaming = false;
  std::u16string m_heldErr;
  std::mutex m_flightMutex;
  std::condition_variable m_flightChanged;
  std::atomic<bool> m_busy{false};
  bool m_quit = false;
  std::thread m_renamer;
};

}  // namespace cli
