// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a run's files one after another, each path looked up, planned, renamed with its batch and logged.
#include "app/cli/FileSteps.h"

#include "app/cli/CliTexts.h"
#include "core/ArgumentWildcard.h"
#include "core/FolderTree.h"
#include "core/RunLog.h"
#include "core/res/resAll.h"
#include "names/PathStyle.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/JsonText.h"
#include "platform/ResolvedPath.h"
#include "platform/StopSignal.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <system_error>

namespace cli {

namespace {

constexpr auto kStyle = names::NativeStyle;
constexpr char16_t kSeparator = names::Separator(kStyle);

core::RunPlanner MakePlanner(const CliConfig& config) {
  const core::PlanDepth depth = config.dryRun ? core::PlanDepth::Preview : core::PlanDepth::Run;
  const std::optional<core::ConvMode> mode = core::ConvModeFromValue(config.mode);
  core::RunPlanner planner =
      mode ? core::RunPlanner(*mode, config.options, depth) : core::RunPlanner(config.mode, config.options, depth);
  planner.SetForce(config.force);
  planner.SetFolders(config.recursive);
  return planner;
}

}  // namespace

bool IsAbsolutePath(const std::u16string& given) {
  // Windows paths are made whole by the resolution itself (GetFullPathNameW).
  if constexpr (kStyle == names::PathStyle::Posix) return given[0] == u'/';
  return true;
}

std::u16string AbsolutePath(const std::u16string& given, const std::u16string& currentDir) {
  if (IsAbsolutePath(given)) return given;
  return currentDir.back() == kSeparator ? currentDir + given : currentDir + kSeparator + given;
}

RunShared::RunShared(const CliConfig& runConfig) : config(runConfig), planner(MakePlanner(runConfig)) {}

// False once the run must stop: a signal asked for it, or the output failed.
bool FileSteps::GoingOn() const {
  if (platform::StopSignal() != 0) return false;
  if (m_output) return !m_output->Failed();
  return !m_shared.outputFailed.load() && m_shared.outputError.load() == 0;
}

void FileSteps::Path(const std::u16string& given) {
  if (given.empty()) return;
  if (m_progress) m_progress->Step();
  PathSteps(given);
  // The lines go out a batch of files at a time, one write for many. The batches start at one file and
  // double up to their size, so that an output that cannot be written ends the run after the first file and
  // a short run writes as it goes. At once on a terminal, where someone watches them come, and once a stop
  // is asked for, which ends the run after this file. A run killed without a chance to stop (SIGKILL) may
  // miss the batch's lines on its output; its journal has them all. The files are renamed with their batch:
  // the batch's intents go to the journal in one write before its first rename.
  // The first batch is renamed before the next file is looked at; after it, each batch is renamed on the
  // renaming thread while the next one is checked here.
  if (++m_filesPending >= m_batch || m_outputIsTerminal || platform::StopSignal() != 0) {
    if (m_batch == 1 || !HandOver(true)) FlushOutput();
    m_filesPending = 0;
    m_batch = std::min(m_batch * 2, kFilesPerWrite);
  }
  platform::NoteFileDone();
}

// Renames the files waiting and writes out the lines of the files done so far (before the list is read
// further, which may wait).
void FileSteps::FlushOutput() {
  RunBatch();
  if (m_output) m_output->Flush();
  m_filesPending = 0;
}

// A worker's folder: its entries of the window in the list's order, each entry's lines held in `held`. The
// entries whose lines are complete are told to the board a batch at a time.
void FileSteps::Folder(const std::vector<std::uint32_t>& entries, const std::vector<std::u16string>& window,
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
void FileSteps::Pattern(const std::u16string& given) {
  const std::vector<std::u16string> matches = core::ExpandWildcard(given);
  if (matches.empty()) {
    // Its line after those of every file before it.
    RunBatch();
    return Skip(given, Text(CliText::NoMatch));
  }
  for (const auto& match : matches) {
    if (!GoingOn()) return;
    Path(match);
  }
}

// The log's closing lines, after every file.
void FileSteps::Closing(const std::u16string& tally, const std::u16string& last) {
  m_log.ListInAdd(tally);
  m_log.ListInAdd(last);
  TakeLog();
}

// Renames the files checked and planned so far: their intents go to the journal in one write, then each file
// is renamed and logged in the list's order. A stop asked for before a file leaves it and those after it as
// they are.
void FileSteps::RunBatch() {
  if (m_piped && !m_pipeFailed && m_renamer.joinable()) {
    if (!m_waiting.empty()) HandOver(false);
    WaitIdle();
    return;
  }
  RenameBatch(m_waiting);
}

// The renaming thread idle: what it held for standard error goes out here, on the thread that takes the stops,
// so that a stop interrupts a write that waits on a reader; and the output too where asked.
void FileSteps::WriteRenamed(bool flush) {
  if (!m_heldErr.empty()) {
    const auto write = [this] { platform::WriteErr(m_heldErr); };
    if (m_progress) {
      m_progress->Interrupt(write);
    } else {
      write();
    }
    m_heldErr.clear();
  }
  if (flush && m_output) m_output->Flush();
}

FileSteps::~FileSteps() {
  if (!m_renamer.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(m_flightMutex);
    m_quit = true;
  }
  m_flightChanged.notify_all();
  m_renamer.join();
}

void FileSteps::RenameBatch(std::vector<Waiting>& batch) {
  if (batch.empty()) return;
  if (GoingOn()) {
    for (const Waiting& waiting : batch) {
      if (waiting.entry.outcome == core::PlanOutcome::Rename) {
        m_moves.Add({waiting.entry.oldPath, waiting.entry.newPath, core::LookedUpIdentity(waiting.entry)});
      }
    }
    // Not recorded, no move of the batch is made: each file says so.
    (void)m_moves.Record();
    for (const Waiting& waiting : batch) {
      if (!GoingOn()) {
        m_moves.Drop();
        break;
      }
      Execute(waiting);
      platform::NoteFileDone();
    }
  }
  m_moves.Clear();
  // The renaming thread leaves the batch to be emptied by the thread that made it, whose memory it is.
  if (!m_renaming) batch.clear();
}

bool FileSteps::HandOver(bool flush) {
  if (!m_piped || m_pipeFailed) return false;
  if (!m_renamer.joinable()) {
    try {
      m_renamer = std::thread([this] { RenamingThread(); });
    } catch (const std::system_error&) {
      m_pipeFailed = true;
      return false;
    }
  }
  WaitIdle();
  // The lines of the batch before go out while this one is renamed.
  WriteRenamed(flush);
  {
    const std::lock_guard<std::mutex> lock(m_flightMutex);
    // The vectors trade places, each keeping its room for the batches after.
    m_inFlight.swap(m_waiting);
    // Its renames go relative to the folder its lookups held, as they would here.
    m_inFlightFolder = platform::Fs().FolderHeldHere();
    m_busy = true;
  }
  m_flightChanged.notify_all();
  // The batch renamed before, back from the renaming thread.
  m_waiting.clear();
  return true;
}

void FileSteps::WaitIdle() {
  if (m_busy.load()) {
    std::unique_lock<std::mutex> lock(m_flightMutex);
    m_flightChanged.wait(lock, [this] { return !m_busy.load(); });
  }
  WriteRenamed(false);
}

void FileSteps::RenamingThread() {
  std::unique_lock<std::mutex> lock(m_flightMutex);
  for (;;) {
    m_flightChanged.wait(lock, [this] { return m_busy.load() || m_quit; });
    if (!m_busy.load()) return;
    lock.unlock();
    m_renaming = true;
    platform::Fs().HoldFolderHere(m_inFlightFolder);
    {
      // A console closing (Windows) waits for the file in hand here, not for the next path checked meanwhile.
      const platform::FileWorker worker;
      RenameBatch(m_inFlight);
    }
    m_renaming = false;
    lock.lock();
    m_busy = false;
    m_flightChanged.notify_all();
  }
}

void FileSteps::EndBatch(WindowBoard& board) {
  RunBatch();
  m_filesPending = 0;
  board.Done(m_unfinished);
  m_unfinished.clear();
}

// The checks of a path run ahead of the renames of the files before it only where they cannot depend on them:
// where the path finds a file that no waiting rename moves. Any other finding (nothing there, a folder, a file
// met before, a new name taken by a waiting one) first lets the waiting files be renamed, then looks again,
// so each path is decided as if every file before it were done. True when there were files waiting, or when
// `overlapped`: the look was made while the renaming thread was at work, which it may have caught mid-rename (a
// file between its two names, or under both while a link and an unlink move it), even though it is idle now.
bool FileSteps::Settle(bool overlapped) {
  if (!AnyUnrenamed()) {
    // The renaming thread may have finished before its lines were written: a line said here comes after them.
    WriteRenamed(false);
    return overlapped;
  }
  RunBatch();
  return true;
}

bool FileSteps::DoneBefore(const platform::FileId& id) {
  const std::lock_guard<std::mutex> lock(m_shared.doneMutex);
  return m_shared.doneFiles.Contains(id);
}

void FileSteps::PathSteps(const std::u16string& given) {
  // A relative path against a current folder that is gone would name some other file, under "/" or anywhere.
  if (!IsAbsolutePath(given) && m_shared.currentDir.empty()) {
    if (Settle()) return SettledSteps(given);
    return Skip(given, Text(CliText::NoCurrentFolder));
  }
  const std::u16string resolved = platform::ResolvedPath(AbsolutePath(given, m_shared.currentDir));
  // One look tells the name's stored spelling, that the file is there, that it is no folder, that it can be
  // read, and which file it is; the plan uses it too.
  std::optional<platform::EntryLook> look;
  // Told before the look: only this thread hands the renaming thread its work, so none starts during it.
  const bool overlapped = m_busy.load();
  const std::u16string longPath = resolved.empty() ? resolved : m_longPaths.Look(resolved, look);
  if (longPath.empty() || !look || look->info.kind == platform::EntryKind::Folder || !look->readable ||
      ((overlapped || AnyUnrenamed()) && DoneBefore(look->info.id))) {
    if (Settle(overlapped)) return SettledSteps(given);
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

// The path looked at again once the files before it are renamed; not after the run was stopped by them (a
// signal, an output that failed).
void FileSteps::SettledSteps(const std::u16string& given) {
  if (GoingOn()) PathSteps(given);
}

// A repair of a folder and every name under it, deepest first and the folder's own name last, each entry
// planned, renamed and logged as a file given on its own is.
void FileSteps::TreeSteps(const std::u16string& folder) {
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
bool FileSteps::AlreadyDone(const platform::EntryInfo& info, const std::u16string& longPath) {
  const std::lock_guard<std::mutex> lock(m_shared.doneMutex);
  return !m_shared.doneFiles.Insert(info.id) && (info.links <= 1 || EntryDone(info.id, longPath));
}

void FileSteps::NoteEntry(const platform::FileId& id, const std::u16string& path) {
  const std::lock_guard<std::mutex> lock(m_shared.doneMutex);
  m_shared.linkedEntries.emplace(id, path);
}

void FileSteps::EntrySteps(const std::u16string& given, const std::u16string& longPath,
                           const platform::EntryInfo& info) {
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

void FileSteps::Execute(const Waiting& waiting) {
  HeldLines* const lines = m_lines;
  // Written only where it changes (a worker's): the renaming thread shares it with the checking one.
  if (waiting.lines != lines) m_lines = waiting.lines;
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
  if (waiting.lines != lines) m_lines = lines;
}

// A line of standard output: written with the batch, or held for the writer.
void FileSteps::Out(const std::u16string& line) {
  if (!m_lines) return m_output->Add(line);
  m_lines->out += line;
  m_lines->out += u'\n';
}

void FileSteps::OutOfMemory() {
  if (m_output) return m_output->Fail(ENOMEM);
  int none = 0;
  m_shared.outputError.compare_exchange_strong(none, ENOMEM);
}

// Standard error is where failures are told; when it fails too, there is nowhere left to tell it.
void FileSteps::Complain(const std::u16string& what, const std::u16string& why) {
  const std::u16string line = u"morvane2-cli: " + what + u": " + why + u"\n";
  if (m_lines) {
    m_lines->err += line;
  } else if (m_renaming) {
    m_heldErr += line;
  } else if (m_progress) {
    m_progress->Interrupt([&line] { platform::WriteErr(line); });
  } else {
    platform::WriteErr(line);
  }
}

// The file's lines go from the log to the output here, outside the step, so that a line that cannot be taken
// is a failure of the output and not a line silently missing. Emptied, the log stays one file long.
void FileSteps::TakeLog() {
  if (m_config.json || m_config.quiet) return m_log.RefreshForm();
  try {
    for (int i = 0; i < m_log.Count(); ++i) Out(m_log.Line(i));
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  m_log.RefreshForm();
}

// True when the path names an entry done before, of a file with more than one (the done files' lock held).
bool FileSteps::EntryDone(const platform::FileId& id, const std::u16string& path) {
  const auto [first, last] = m_shared.linkedEntries.equal_range(id);
  for (auto it = first; it != last; ++it) {
    if (platform::Fs().SameEntry(it->second, path)) return true;
  }
  return false;
}

// A file renamed a moment ago no longer answers to the name it was given by, but the name the conversion
// gives that spelling finds it: named twice, done once. Decided by identity, so that a file of that name which
// this run did not touch still makes the spelling a missing file.
bool FileSteps::DoneUnderNewName(const std::u16string& path) {
  const std::optional<core::ConvMode> mode = core::ConvModeFromValue(m_config.mode);
  if (!mode) return false;
  const std::u16string newPath = core::NewPathGet(path, *mode, m_config.options);
  if (newPath.empty() || newPath == path) return false;
  const std::optional<platform::FileId> id = platform::Fs().Identity(newPath);
  return id && DoneBefore(*id);
}

// The dry run renames nothing, so a later spelling of a new name it planned finds no file: it is the file the
// real run would have renamed a moment before, named twice and done once there too.
bool FileSteps::PlannedUnderNewName(const std::u16string& path) {
  if (!m_config.dryRun) return false;
  const std::u16string longPath = m_longPaths.InLongFolder(path);
  if (longPath.empty()) return false;
  if (m_shared.plannedNames.Contains(PathKey(longPath))) return true;
  const std::optional<core::ConvMode> mode = core::ConvModeFromValue(m_config.mode);
  if (!mode) return false;
  const std::u16string newPath = core::NewPathGet(longPath, *mode, m_config.options);
  return !newPath.empty() && m_shared.plannedNames.Contains(PathKey(newPath));
}

// Why a file that bears its name kept it, where that is worth saying (a name that is not UTF-8).
void FileSteps::Note(const std::u16string& given, const std::u16string& why) {
  if (why.empty()) return;
  if (m_progress) m_progress->Finish();
  Complain(names::VisibleText(given), why);
}

// A path that did not come as far as the plan: not there, a folder, unreadable, a pattern without a match.
void FileSteps::Skip(const std::u16string& given, const std::u16string& why) {
  if (m_config.json) Record(given, {}, "skipped", why);
  Count("skipped");
  m_tally.Failed();  // a file left out before its step is a failure of the run
  Fail(given, why);
}

std::string_view FileSteps::OutcomeOf(core::PlanOutcome outcome, bool renamed) {
  if (!renamed) return "failed";
  return outcome == core::PlanOutcome::Unchanged ? "unchanged" : "renamed";
}

// One JSON object on one line; a name that is not text is given by its bytes.
void FileSteps::Record(const std::u16string& oldPath, const std::u16string& newPath, std::string_view outcome,
                       const std::u16string& reason) {
  std::string line = "{\"old\": " + platform::JsonName(oldPath) +
                     ", \"new\": " + (newPath.empty() ? std::string("null") : platform::JsonName(newPath)) +
                     ", \"outcome\": \"" + std::string(outcome) + "\", \"reason\": " +
                     (reason.empty() ? std::string("null") : platform::JsonString(TrimmedReason(reason))) + "}";
  Out(platform::TextFromUtf8(line));
}

// The reasons of the log begin with an ideographic space that indents them there.
std::u16string FileSteps::TrimmedReason(const std::u16string& reason) {
  std::size_t start = 0;
  while (start < reason.size() && reason[start] == u'\u3000') ++start;
  return reason.substr(start);
}

void FileSteps::Fail(const std::u16string& given, const std::u16string& why) {
  // The message starts on a clean line; the count comes back with the next file.
  if (m_progress) m_progress->Finish();
  Complain(names::VisibleText(given), why);
  m_status = ExitCode::SomeNotRenamed;
}

}  // namespace cli
