// The replay at start-up: files a crashed run left under a name of ours go back to their old names.
#include "core/JournalRecovery.h"

#include "core/JournalStore.h"
#include "core/JournalText.h"
#include "core/RunJournal.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/SysError.h"

#include <optional>

namespace core {

namespace {

using Kind = JournalMadeName::Kind;

bool Exists(const std::u16string& path) { return platform::LookAtEntry(path).exists; }

// True when a rename that took the file on from `made` shows on disk as done.
bool MovedOn(const Journal& journal, const JournalMadeName& made) {
  for (const JournalRename& rename : journal.renames) {
    if (rename.from == made.made && rename.outcome != RenameOutcome::Failed && Exists(rename.to)) return true;
  }
  return false;
}

// True when the disk shows a rename as done: the entry stored under the new name (where the folder ignores
// case the new name also answers for the old spelling, as on FAT, exFAT or NTFS), and the old name gone or that
// same entry.
bool ShowsDone(const JournalRename& rename) {
  if (!Exists(rename.to)) return false;
  platform::FileSystem& fs = platform::Fs();
  const std::optional<std::u16string> stored = fs.EntryName(rename.to);
  if (!stored || *stored != names::FileNamePart(rename.to, names::NativeStyle)) return false;
  return !Exists(rename.from) || fs.SameEntry(rename.from, rename.to);
}

// A rename made by hard link (where the file system refuses RENAME_NOREPLACE, as ntfs-3g does) cut off between
// the link and the unlink: both names are links of the one file. The old one goes, as the rename would have
// taken it; the file keeps its other name, so nothing of it is lost.
void FinishLinkedRename(const JournalRename& rename) {
  const platform::EntryState from = platform::LookAtEntry(rename.from);
  const platform::EntryState to = platform::LookAtEntry(rename.to);
  if (!from.exists || !to.exists || from.volume != to.volume || from.file != to.file) return;
  if (platform::Fs().SameEntry(rename.from, rename.to)) return;
  platform::RemoveFile(rename.from);
}

// True when a later rename started from the same name: this one did not take the file (a case-only change tried
// directly first, then through the temporary name, looks on disk just as if it had).
bool TriedAgain(const Journal& journal, const JournalRename& rename) {
  for (const JournalRename& later : journal.renames) {
    if (later.number > rename.number && later.from == rename.from) return true;
  }
  return false;
}

// True when a rename from the name shows as done.
bool TakenOnFrom(const Journal& journal, const std::u16string& name) {
  for (const JournalRename& rename : journal.renames) {
    if (rename.from != name) continue;
    if (rename.outcome == RenameOutcome::Done || (rename.outcome == RenameOutcome::Unknown && ShowsDone(rename))) {
      return true;
    }
  }
  return false;
}

void ReplayName(const Journal& journal, const JournalMadeName& made, RunJournal& writer, RecoveryReport& report) {
  const platform::EntryState at = platform::LookAtEntry(made.made);
  if (made.kind == Kind::Placeholder) {
    // Ours only while it is still empty and the file meant to take its place is still a different file.
    const platform::EntryState source = platform::LookAtEntry(made.from);
    if (at.exists && at.emptyFile && source.exists && (at.volume != source.volume || at.file != source.file)) {
      const platform::SysResult removed = platform::RemoveFile(made.made);
      report.items.push_back({removed.ok() ? RecoveryItem::Kind::Removed : RecoveryItem::Kind::NameTaken, made.made,
                              made.from, removed.error});
    }
    return;
  }
  if (at.exists) {
    const platform::SysResult moved = writer.Rename(made.made, made.from);
    report.items.push_back(
        {moved.ok() ? RecoveryItem::Kind::Restored : RecoveryItem::Kind::NameTaken, made.made, made.from, moved.error});
    return;
  }
  if (!Exists(made.from) && !MovedOn(journal, made)) {
    report.items.push_back({RecoveryItem::Kind::CannotTell, made.made, made.from, 0});
  }
}

void Replay(const Journal& journal, RunJournal& writer, RecoveryReport& report) {
  // Latest first: a placeholder made on the way of a rename goes before the name that rename started from.
  for (auto it = journal.made.rbegin(); it != journal.made.rend(); ++it) {
    if (it->open) ReplayName(journal, *it, writer, report);
  }
  // A rename cut off before its outcome was written: what the disk shows decides, so an undo can take it back.
  for (const JournalRename& rename : journal.renames) {
    if (rename.outcome != RenameOutcome::Unknown) continue;
    // A placeholder the never-replacing rename made for the target is no name of ours once the rename is done.
    bool madeName = false;
    for (const JournalMadeName& made : journal.made) {
      madeName = madeName || (made.kind != Kind::Placeholder && made.made == rename.to);
    }
    // The first step of a hop is done when the file went on from the temporary name (the old name may still
    // answer where the folder ignores case).
    if (!madeName && !TriedAgain(journal, rename)) FinishLinkedRename(rename);
    const bool done = madeName ? !Exists(rename.to) && TakenOnFrom(journal, rename.to)
                               : !TriedAgain(journal, rename) && ShowsDone(rename);
    if (done) writer.RecordDone(rename.number, rename.to);
  }
}

}  // namespace

bool RecoveryReport::Clean() const {
  if (!unreadable.empty()) return false;
  for (const RecoveryItem& item : items) {
    if (item.kind == RecoveryItem::Kind::NameTaken || item.kind == RecoveryItem::Kind::CannotTell) return false;
  }
  return true;
}

RecoveryReport RecoverJournals() {
  RecoveryReport report;
  const std::u16string folder = platform::JournalFolder();
  if (folder.empty()) return report;
  for (const std::u16string& path : JournalPaths(folder)) {
    std::string bytes;
    // Most journals are finished: their last line says so, and the rest of them is not read.
    if (!platform::ReadJournalTail(path, kJournalTailBytes, bytes).ok()) continue;  // removed meanwhile
    if (JournalTailFinished(bytes)) continue;
    if (!platform::ReadJournalBytes(path, bytes).ok()) continue;
    const Journal first = ParseJournal(bytes);
    // Not yet a journal: an empty file is one whose run was killed before it wrote its first line.
    if (first.finished || (!first.valid && !bytes.empty())) continue;
    bool busy = false;
    platform::SysResult opened;
    auto file = platform::JournalFile::OpenExisting(path, opened, busy);
    if (!file) {
      if (!busy) report.unreadable.push_back(path);
      continue;  // a live owner's journal is its own
    }
    if (!first.valid) {
      file.reset();
      platform::RemoveFile(path);
      continue;
    }
    // Read again under the lock: the owner may have finished between the first reading and the lock.
    if (!platform::ReadJournalBytes(path, bytes).ok()) {
      report.unreadable.push_back(path);
      continue;
    }
    const Journal journal = ParseJournal(bytes);
    if (journal.finished) continue;
    RunJournal writer(std::move(file), path, journal.lastNumber);
    Replay(journal, writer, report);
    if (!writer.Mark("finished")) report.unreadable.push_back(path);
  }
  return report;
}

std::u16string RecoveryText(const RecoveryItem& item) {
  const std::u16string made = names::VisibleText(item.made);
  const std::u16string old = names::VisibleText(item.oldPath);
  switch (item.kind) {
    case RecoveryItem::Kind::Restored: return u"put back after an interrupted run: " + made + u" -> " + old;
    case RecoveryItem::Kind::Removed: return u"removed the empty placeholder an interrupted run left: " + made;
    case RecoveryItem::Kind::NameTaken:
      return u"left under the name an interrupted run gave it: " + made + u" (" + old + u": " +
             platform::ErrorText(item.error) + u")";
    case RecoveryItem::Kind::CannotTell:
      return u"an interrupted run left no trace of " + old + u" (nor of " + made + u"); left alone";
  }
  return {};
}

}  // namespace core
