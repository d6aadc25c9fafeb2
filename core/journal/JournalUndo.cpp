// SPDX-License-Identifier: GPL-3.0-or-later
// Taking back a run: every file it renamed goes back to its old name, the last one first.
#include "core/journal/JournalUndo.h"

#include "core/journal/FileMover.h"
#include "core/journal/JournalRecovery.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalText.h"
#include "core/journal/RunJournal.h"
#include "names/PathStyle.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/SysError.h"

namespace core {

namespace {

RunSummary Summary(const std::u16string& path, const Journal& journal) {
  const std::vector<JournalRenamedFile> files = journal.RenamedFiles();
  std::size_t toUndo = 0;
  for (const JournalRenamedFile& file : files) toUndo += file.undone ? 0 : 1;
  return {path, journal.started, journal.mode, files.size(), toUndo, journal.finished, journal.undone};
}

std::optional<Journal> Read(const std::u16string& path) {
  std::string bytes;
  if (!platform::ReadJournalBytes(path, bytes).ok()) return std::nullopt;
  Journal journal = ParseJournal(bytes);
  if (!journal.valid) return std::nullopt;
  return journal;
}

bool Undoable(const Journal& journal) { return journal.finished && !journal.undone && journal.RenamedCount() > 0; }

// True when the file the run renamed is still under its new name: the very file, and where the folder ignores
// case, the spelling it lists is the new one.
bool StillThere(const JournalRenamedFile& file) {
  const std::optional<FileIdentity> now = IdentityAt(file.newPath);
  if (!now || !file.identity || !file.identity->SameFile(*now)) return false;
  if (!platform::Fs().SameEntry(file.newPath, file.oldPath)) return true;
  const std::optional<std::u16string> listed = platform::Fs().EntryName(file.newPath);
  return listed && *listed == names::FileNamePart(file.newPath, names::NativeStyle);
}

UndoItem PutBack(RunJournal& writer, const JournalRenamedFile& file) {
  UndoItem item{UndoItem::Kind::PutBack, file.newPath, file.oldPath, 0};
  // Only the very file the run renamed goes back: one renamed, removed or replaced since is not ours to move.
  if (!StillThere(file)) {
    item.kind = UndoItem::Kind::NotThere;
    return item;
  }
  const MoveReport moved = MoveFile(&writer, file.newPath, file.oldPath, file.identity);
  if (!moved.Ok()) {
    item.error = moved.recordError != 0 ? moved.recordError : moved.error;
    item.kind = moved.taken ? UndoItem::Kind::NameTaken : UndoItem::Kind::Failed;
  }
  return item;
}

}  // namespace

bool UndoReport::Clean() const {
  if (busy || error != 0 || markError != 0 || !refused.empty()) return false;
  for (const UndoItem& item : items) {
    if (item.kind != UndoItem::Kind::PutBack) return false;
  }
  return true;
}

std::u16string JournalFolderRefusal() {
  const std::u16string folder = platform::JournalFolder();
  return folder.empty() ? std::u16string() : platform::JournalFolderDistrust(folder);
}

std::vector<RunSummary> RunHistory() {
  std::vector<RunSummary> runs;
  const std::u16string folder = platform::JournalFolder();
  if (folder.empty()) return runs;
  const std::vector<std::u16string> paths = TrustedJournalPaths(folder).paths;
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    if (const auto journal = Read(*it)) runs.push_back(Summary(*it, *journal));
  }
  return runs;
}

std::optional<RunSummary> LastUndoableRun() {
  const std::u16string folder = platform::JournalFolder();
  if (folder.empty()) return std::nullopt;
  const std::vector<std::u16string> paths = TrustedJournalPaths(folder).paths;
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    const auto journal = Read(*it);
    if (journal && Undoable(*journal)) return Summary(*it, *journal);
  }
  return std::nullopt;
}

UndoReport UndoLastRun() {
  UndoReport report;
  report.refused = JournalFolderRefusal();
  if (!report.refused.empty()) return report;
  const std::optional<RunSummary> run = LastUndoableRun();
  if (!run) return report;
  report.found = true;
  report.run = *run;
  platform::SysResult opened;
  auto file = platform::JournalFile::OpenExisting(run->path, opened, report.busy);
  if (!file) {
    report.error = report.busy ? 0 : opened.error;
    return report;
  }
  // Read again under the lock: another copy may have undone it in the meantime.
  auto journal = Read(run->path);
  if (!journal || !Undoable(*journal)) {
    report.found = false;
    return report;
  }
  RunJournal writer(std::move(file), run->path, journal->lastNumber, journal->endsTorn);
  if (const platform::SysResult marked = writer.Mark("undo"); !marked.ok()) {
    report.error = marked.error;
    return report;
  }
  // A file the run left under two names keeps the one the journal says it has; one that keeps both is written
  // open again after the undo's end, for the next start.
  RecoveryReport links;
  if (const platform::SysResult settled = SettleLinks(*journal, writer, links); !settled.ok()) {
    report.error = settled.error;
    return report;
  }
  // A move whose outcome the journal lacks (one a replay of an older version left so) is settled from the disk
  // first; one whose file is nowhere to be found is not reversed.
  for (auto it = journal->moves.rbegin(); it != journal->moves.rend(); ++it) {
    if (it->back || it->outcome != MoveOutcome::Unknown) continue;
    it->outcome = LocateMove(*it, it->leftAt);
    if (const platform::SysResult found = writer.Found(it->number, it->outcome, it->leftAt); !found.ok()) {
      report.error = found.error;
      return report;
    }
  }
  for (auto it = journal->moves.rbegin(); it != journal->moves.rend(); ++it) {
    if (!it->undo && !it->back && it->outcome == MoveOutcome::Lost) {
      report.items.push_back({UndoItem::Kind::Unknown, it->to, it->from, 0});
    }
  }
  const std::vector<JournalRenamedFile> files = journal->RenamedFiles();
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    if (!it->undone) report.items.push_back(PutBack(writer, *it));
  }
  report.markError = writer.Mark("undone").error;
  return report;
}

}  // namespace core
