// Taking back a run: every file it renamed goes back to its old name, the last one first.
#include "core/JournalUndo.h"

#include "core/JournalStore.h"
#include "core/JournalText.h"
#include "core/RunJournal.h"
#include "core/basMorvane.h"
#include "names/VisibleText.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/SysError.h"

namespace core {

namespace {

// Lists past runs and takes back the newest one that can still be undone. The journals are read
// newest first; the chosen one is locked, read again and then continued by the undo, which writes
// its own renames between an "undo" and an "undone" mark. Each file is checked against the
// identity noted in the journal before it moves, and its fate becomes one item of the report. A
// file that cannot go back does not stop the others.
RunSummary Summary(const std::u16string& path, const Journal& journal) {
  std::size_t renamed = 0;
  // Files an earlier undo already put back are not counted: five renamed, two of them undone,
  // gives 3.
  for (const JournalRenamedFile& file : journal.RenamedFiles()) renamed += file.undone ? 0 : 1;
  return {path, journal.started, journal.mode, renamed, journal.finished, journal.undone};
}

std::optional<Journal> Read(const std::u16string& path) {
  std::string bytes;
  if (!platform::ReadJournalBytes(path, bytes).ok()) return std::nullopt;
  Journal journal = ParseJournal(bytes);
  if (!journal.valid) return std::nullopt;
  return journal;
}

// An unfinished journal is refused, since its run may still be going or await its replay. One
// whose undo was cut off and then replayed is finished but not undone, so the files still left can
// be taken back.
bool Undoable(const Journal& journal) {
  if (!journal.finished || journal.undone) return false;
  for (const JournalRenamedFile& file : journal.RenamedFiles()) {
    if (!file.undone) return true;
  }
  return false;
}

// A change of letter case alone, where the folder takes both spellings for one entry, goes through the temporary
// name as the run's did; everything else in one never-replacing rename.
platform::SysResult Move(RunJournal& writer, const std::u16string& from, const std::u16string& to) {
  if (!platform::Fs().SameEntry(from, to)) return writer.Rename(from, to);
  const std::u16string temporary = from + kTempSuffix;
  if (const platform::SysResult hop = writer.Rename(from, temporary); !hop.ok()) return hop;
  const platform::SysResult result = writer.Rename(temporary, to);
  // If the second hop fails, the file is moved back so that it does not stay under the temporary
  // name. The caller gets the error of the second hop, not the outcome of this step.
  if (!result.ok()) writer.Rename(temporary, from);
  return result;
}

UndoItem PutBack(RunJournal& writer, const JournalRenamedFile& file) {
  UndoItem item{UndoItem::Kind::PutBack, file.newPath, file.oldPath, 0};
  // Only the very file the run renamed goes back: one renamed, removed or replaced since is not ours to move.
  const platform::EntryState now = platform::LookAtEntry(file.newPath);
  // A journal entry without an identity ends here too, as nothing proves which file the run
  // renamed. SameFile compares birth times only when both are known.
  if (!now.exists || !file.identity || !file.identity->SameFile({now.volume, now.file, now.born})) {
    item.kind = UndoItem::Kind::NotThere;
    return item;
  }
  const platform::SysResult result = Move(writer, file.newPath, file.oldPath);
  if (!result.ok()) {
    // Tells a taken old name from other failures; the file is then reported as staying under its
    // new name.
    item.kind = platform::IsExistsError(result.error) ? UndoItem::Kind::NameTaken : UndoItem::Kind::Failed;
    item.error = result.error;
  }
  return item;
}

}  // namespace

bool UndoReport::Clean() const {
  if (busy || error != 0) return false;
  for (const UndoItem& item : items) {
    if (item.kind != UndoItem::Kind::PutBack) return false;
  }
  return true;
}

std::vector<RunSummary> RunHistory() {
  std::vector<RunSummary> runs;
  const std::u16string folder = platform::JournalFolder();
  if (folder.empty()) return runs;
  const std::vector<std::u16string> paths = JournalPaths(folder);
  // JournalPaths gives the oldest first, so walking it backwards puts the newest run at the front.
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    if (const auto journal = Read(*it)) runs.push_back(Summary(*it, *journal));
  }
  return runs;
}

std::optional<RunSummary> LastUndoableRun() {
  const std::u16string folder = platform::JournalFolder();
  if (folder.empty()) return std::nullopt;
  const std::vector<std::u16string> paths = JournalPaths(folder);
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    const auto journal = Read(*it);
    if (journal && Undoable(*journal)) return Summary(*it, *journal);
  }
  return std::nullopt;
}

UndoReport UndoLastRun() {
  UndoReport report;
  const std::optional<RunSummary> run = LastUndoableRun();
  if (!run) return report;
  report.found = true;
  report.run = *run;
  platform::SysResult opened;
  auto file = platform::JournalFile::OpenExisting(run->path, opened, report.busy);
  if (!file) {
    // A journal locked by another owner is reported through `busy` alone, with the error left at
    // 0.
    report.error = report.busy ? 0 : opened.error;
    return report;
  }
  // Read again under the lock: another copy may have undone it in the meantime.
  const auto journal = Read(run->path);
  if (!journal || !Undoable(*journal)) {
    report.found = false;
    return report;
  }
  // Hands over the highest rename number in use: the parser pairs outcomes with renames by number,
  // so the undo's renames need numbers of their own.
  RunJournal writer(std::move(file), run->path, journal->lastNumber);
  // Must be written before the first rename, because the parser takes only renames after this mark
  // as part of an undo. If it cannot be written, no file is touched.
  if (!writer.Mark("undo")) {
    report.error = platform::NotFoundError();
    return report;
  }
  const std::vector<JournalRenamedFile> files = journal->RenamedFiles();
  // Backwards, because a later rename may have taken a name an earlier one freed. After a -> b and
  // c -> a, moving a back to c first frees a for b.
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    if (!it->undone) report.items.push_back(PutBack(writer, *it));
  }
  // Written even when some files were skipped; from then on Undoable refuses this run, and the
  // next undo turns to an older one.
  writer.Mark("undone");
  return report;
}

std::u16string UndoText(const UndoItem& item) {
  const std::u16string now = names::VisibleText(item.newPath);
  const std::u16string old = names::VisibleText(item.oldPath);
  switch (item.kind) {
    case UndoItem::Kind::PutBack: return u"put back: " + now + u" -> " + old;
    case UndoItem::Kind::NotThere: return u"skipped, renamed, removed or replaced since the run: " + now;
    case UndoItem::Kind::NameTaken: return u"skipped, the old name is taken by another file: " + now + u" -> " + old;
    case UndoItem::Kind::Failed:
      return u"could not put back: " + now + u" -> " + old + u" (" + platform::ErrorText(item.error) + u")";
  }
  return {};
}

}  // namespace core
