// SPDX-License-Identifier: GPL-3.0-or-later
// The replay at start-up: files a crashed run left under a name of ours go back to their old names.
#include "core/journal/JournalRecovery.h"

#include "core/journal/FileMover.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalText.h"
#include "core/journal/RunJournal.h"
#include "names/PathStyle.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/SysError.h"

#include <memory>
#include <optional>

namespace core {

namespace {

// True when `path` holds the file that moved: the very file where the intent gives its identity, else any.
bool Holds(const std::u16string& path, const std::optional<FileIdentity>& identity) {
  const std::optional<FileIdentity> now = IdentityAt(path);
  return now && (!identity || identity->SameFile(*now));
}

// Where the folder ignores case, the old and the new name of a case-only change are one entry: the spelling the
// folder lists tells which the file bears.
std::optional<MoveOutcome> BySpelling(const JournalMove& move) {
  if (move.from == move.to || !platform::Fs().SameEntry(move.from, move.to)) return std::nullopt;
  if (!Holds(move.to, move.identity)) return std::nullopt;
  const std::optional<std::u16string> listed = platform::Fs().EntryName(move.to);
  if (!listed) return std::nullopt;
  if (*listed == names::FileNamePart(move.to, names::NativeStyle)) return MoveOutcome::Done;
  if (*listed == names::FileNamePart(move.from, names::NativeStyle)) return MoveOutcome::NotMoved;
  return std::nullopt;
}

}  // namespace

MoveOutcome LocateMove(const JournalMove& recorded, std::u16string& at) {
  JournalMove move = recorded;
  if (!move.identityBefore) move.identity.reset();
  if (const auto spelled = BySpelling(move)) return *spelled;
  // Without an identity (format 1) the old name wins over the new one: a never-replacing rename leaves the
  // file under one name only, and a file at the old name is the one not to move.
  if (move.identity && move.to != move.from && Holds(move.to, move.identity)) return MoveOutcome::Done;
  if (Holds(move.from, move.identity)) return MoveOutcome::NotMoved;
  if (!move.identity && move.to != move.from && Holds(move.to, move.identity)) return MoveOutcome::Done;
  for (const std::u16string& temporary : TemporaryNamesOf(move)) {
    if (Holds(temporary, move.identity)) {
      at = temporary;
      return MoveOutcome::LeftAt;
    }
  }
  return MoveOutcome::Lost;
}

namespace {

void ReplayPlaceholder(const JournalPlaceholder& made, RecoveryReport& report) {
  // Ours only while it is still empty and the file meant to take its place is still a different file.
  const platform::EntryState at = platform::LookAtEntry(made.made);
  const platform::EntryState source = platform::LookAtEntry(made.from);
  // The source as the folder lists it: the kernel may still find a FUSE file under a name it has just left.
  if (at.exists && at.emptyFile && source.exists && (at.volume != source.volume || at.file != source.file) &&
      platform::Fs().EntryName(made.from)) {
    const platform::SysResult removed = platform::RemoveFile(made.made);
    report.items.push_back({removed.ok() ? RecoveryItem::Kind::Removed : RecoveryItem::Kind::NameTaken, made.made,
                            made.from, removed.error});
  }
}

// Where the never-replacing rename has no flag for it (ntfs-3g), it links the new name and then unlinks the old
// one: a kill in between leaves the file under both. The old name goes when both are links of the recorded file,
// so nothing of the file is lost and the next run does not find its new name taken.
void RemoveExtraName(const JournalMove& move, RecoveryReport& report) {
  if (platform::Fs().SameEntry(move.from, move.to)) return;
  const std::optional<FileIdentity> atOld = IdentityAt(move.from);
  const std::optional<FileIdentity> atNew = IdentityAt(move.to);
  if (!atOld || !atNew || atOld->volume != atNew->volume || atOld->file != atNew->file) return;
  if (move.identityBefore && move.identity && !move.identity->SameFile(*atNew)) return;
  const platform::SysResult removed = platform::RemoveFile(move.from);
  report.items.push_back({removed.ok() ? RecoveryItem::Kind::ExtraName : RecoveryItem::Kind::NameTaken, move.from,
                          move.to, removed.error});
}

// The name of a link's two where the journal says the move left its file: for an outcome not recorded (the
// process died between the link and the unlink), the link's new name, as if the unlink had been made.
const std::u16string& NameToKeep(const JournalLink& link, const JournalMove* move) {
  if (move && link.from == move->from && move->outcome == MoveOutcome::NotMoved) return link.from;
  if (move && link.from == move->leftAt && move->outcome == MoveOutcome::LeftAt) return link.from;
  return link.to;
}

}  // namespace

platform::SysResult SettleLinks(const Journal& journal, RunJournal& writer, RecoveryReport& report) {
  for (const JournalLink& link : journal.links) {
    if (!link.open) continue;
    const JournalMove* move = journal.MoveNumbered(link.number);
    const std::u16string& keep = NameToKeep(link, move);
    const std::u16string& extra = keep == link.from ? link.to : link.from;
    // Only a second link of the very file goes: never the last name of a file, never another file.
    const std::optional<platform::EntryInfo> kept = platform::Fs().Lookup(keep);
    const std::optional<platform::EntryInfo> second = platform::Fs().Lookup(extra);
    const std::optional<FileIdentity> identity = IdentityAt(keep);
    const bool twoLinks = kept && second && kept->kind == platform::EntryKind::File && kept->id == second->id &&
                          kept->links >= 2 && !platform::Fs().SameEntry(keep, extra);
    const bool moved =
        !move || !move->identityBefore || !move->identity || (identity && move->identity->SameFile(*identity));
    if (twoLinks && moved) {
      const platform::SysResult removed = platform::RemoveFile(extra);
      report.items.push_back(
          {removed.ok() ? RecoveryItem::Kind::ExtraName : RecoveryItem::Kind::BothNames, extra, keep, removed.error});
      if (!removed.ok()) {
        writer.KeepOpen(link);
        continue;
      }
    }
    // One name again, or names that are not the move's file's to mend: the link is closed.
    if (const platform::SysResult written = writer.Settled(link); !written.ok()) return written;
  }
  return {};
}

namespace {

// Settles one move: its outcome from the disk where the journal lacks it, and a file on a temporary name of
// ours back at its old name. False when a record could not be written.
bool ReplayMove(const JournalMove& move, RunJournal& writer, RecoveryReport& report) {
  std::u16string at = move.leftAt;
  MoveOutcome where = move.outcome;
  if (where == MoveOutcome::Unknown) {
    where = LocateMove(move, at);
    if (where != MoveOutcome::LeftAt && !writer.Found(move.number, where, at).ok()) return false;
  }
  if (where == MoveOutcome::Done && !move.Hop() && move.from != move.to) RemoveExtraName(move, report);
  if (where == MoveOutcome::Lost && move.outcome == MoveOutcome::Unknown) {
    report.items.push_back(
        {RecoveryItem::Kind::CannotTell, move.temporary.empty() ? move.to : move.temporary, move.from, 0});
  }
  if (where != MoveOutcome::LeftAt) return true;
  const MoveReport back = MoveFile(&writer, at, move.from, move.identity, true);
  if (back.recordError != 0) return false;
  if (back.Ok()) {
    report.items.push_back({RecoveryItem::Kind::Restored, at, move.from, 0});
    return writer.Found(move.number, MoveOutcome::NotMoved, {}).ok();
  }
  report.items.push_back({RecoveryItem::Kind::NameTaken, at, move.from, back.error});
  return move.outcome == MoveOutcome::LeftAt || writer.Found(move.number, MoveOutcome::LeftAt, at).ok();
}

bool Replay(const Journal& journal, RunJournal& writer, RecoveryReport& report) {
  // A file under two names first: the moves are then found under one of them.
  if (!SettleLinks(journal, writer, report).ok()) return false;
  // A finished journal is read again only for its open links.
  if (journal.finished) return true;
  // Latest first: a placeholder made on the way of a move goes before the name that move started from.
  for (auto it = journal.placeholders.rbegin(); it != journal.placeholders.rend(); ++it) {
    if (it->open) ReplayPlaceholder(*it, report);
  }
  for (auto it = journal.moves.rbegin(); it != journal.moves.rend(); ++it) {
    if (it->back || (it->outcome != MoveOutcome::Unknown && it->outcome != MoveOutcome::LeftAt)) continue;
    if (!ReplayMove(*it, writer, report)) return false;
  }
  return true;
}

// A journal made ahead of a run by a copy that is gone (a window killed before its next run): no run began
// under it, so it is removed without a word. One that holds a run's records lost its rename among the journals
// to a power cut: it is given a journal's name, to be replayed as any.
void ClearPrepared(const std::u16string& folder) {
  for (const std::u16string& path : PreparedJournalPaths(folder)) {
    if (!platform::JournalFileDistrust(path).empty()) continue;  // not the user's own: not ours to touch
    platform::SysResult opened;
    bool busy = false;
    const std::unique_ptr<platform::JournalFile> file = platform::JournalFile::OpenExisting(path, opened, busy);
    std::string bytes;
    if (!file || !platform::ReadJournalBytes(path, bytes).ok()) continue;  // a live copy's, or gone
    const Journal journal = ParseJournal(bytes);
    if (journal.moves.empty() && journal.placeholders.empty() && journal.links.empty()) {
      (void)file->Remove(path);  // one left behind goes at the next start
      continue;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (!platform::IsExistsError(file->Rename(path, JoinJournalPath(folder, NewJournalName())).error)) break;
    }
  }
}

}  // namespace

bool RecoveryReport::Clean() const {
  if (!unreadable.empty() || !refused.empty() || !skipped.empty()) return false;
  for (const RecoveryItem& item : items) {
    if (item.kind == RecoveryItem::Kind::NameTaken || item.kind == RecoveryItem::Kind::CannotTell ||
        item.kind == RecoveryItem::Kind::BothNames) {
      return false;
    }
  }
  return true;
}

RecoveryReport RecoverJournals() {
  RecoveryReport report;
  const std::u16string folder = platform::JournalFolder();
  if (folder.empty()) return report;
  if (platform::JournalFolderDistrust(folder).empty()) ClearPrepared(folder);
  TrustedJournals journals = TrustedJournalPaths(folder);
  report.refused = std::move(journals.refused);
  report.skipped = std::move(journals.skipped);
  for (const std::u16string& path : journals.paths) {
    std::string bytes;
    // Most journals are finished: their last line says so, and the rest of them is not read.
    if (!platform::ReadJournalTail(path, kJournalTailBytes, bytes).ok()) continue;  // removed meanwhile
    if (JournalTailFinished(bytes)) continue;
    if (!platform::ReadJournalBytes(path, bytes).ok()) continue;
    const Journal first = ParseJournal(bytes);
    // Not yet a journal: an empty file is one whose run was killed before it wrote its first line.
    if ((first.finished && !first.HasOpenLinks()) || (!first.valid && !bytes.empty())) continue;
    bool busy = false;
    platform::SysResult opened;
    auto file = platform::JournalFile::OpenExisting(path, opened, busy);
    if (!file) {
      // A live owner's journal is its own; one removed meanwhile (pruned by a run finished now) needs nothing.
      if (!busy && platform::KindOfError(opened.error) != platform::ErrorKind::NotFound) {
        report.unreadable.push_back(path);
      }
      continue;
    }
    if (!first.valid) {
      (void)file->Remove(path);  // an empty file left again is removed at the next start
      continue;
    }
    // Read again under the lock: the owner may have finished between the first reading and the lock.
    if (!platform::ReadJournalBytes(path, bytes).ok()) {
      report.unreadable.push_back(path);
      continue;
    }
    const Journal journal = ParseJournal(bytes);
    if (journal.finished && !journal.HasOpenLinks()) continue;
    RunJournal writer(std::move(file), path, journal.lastNumber, journal.endsTorn);
    // An undone run stays undone: its mark is given again after its links.
    if (!Replay(journal, writer, report) || !writer.Mark(journal.undone ? "undone" : "finished").ok()) {
      report.unreadable.push_back(path);
    }
  }
  return report;
}

}  // namespace core
