// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a user's file changes its name: the run, the replay and the undo all move files through here.
#include "core/journal/FileMover.h"

#include "core/IgnoreFailure.h"
#include "core/basMorvane.h"
#include "platform/DeferStops.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/SysError.h"

namespace core {

namespace {

int Rename(const std::u16string& from, const std::u16string& to) {
  // A rename that runs out of memory (for the path's system form) is a rename not made, so a hop still goes
  // back; any other exception is a programming error and goes on up.
  return IgnoreFailure([&] { return platform::Fs().RenameNoReplace(from, to).error; }, platform::OutOfMemoryError());
}

// An outcome that cannot be written is left to the replay, which finds the file by the identity in the intent;
// the failed write stays in the journal's error and refuses the next intent.
void Record(MoveRecorder* recorder, std::uint64_t number, MoveOutcome outcome, const std::u16string& at = {},
            int error = 0) {
  if (recorder) IgnoreFailure([&] { (void)recorder->Outcome(number, outcome, at, error); });
}

}  // namespace

std::optional<FileIdentity> IdentityAt(const std::u16string& path) {
  // One statx gives the birth time too, which tells a file from a newer one given the same inode number after
  // the first was removed.
  const platform::EntryState state = platform::LookAtEntry(path);
  std::optional<FileIdentity> found;
  if (state.exists) {
    found = FileIdentity{state.volume, state.file, state.born, state.size, state.modified, state.looseNumbers};
  } else if (const std::optional<platform::EntryInfo> entry = platform::Fs().Lookup(path)) {
    // A file system in front of the disk (a test's case-blind one) may find it under another spelling.
    found = FileIdentity{entry->id.volume, entry->id.file, 0};
  }
  // Only a name the folder lists holds a file: after a hop through a FUSE driver, the kernel still finds the
  // file for a second or so under the spelling it had (looked up by the direct attempt) when the file is
  // already under the temporary name, and a start right after a kill would take that for the file's place.
  if (found && !platform::Fs().EntryName(path)) return std::nullopt;
  return found;
}

namespace {

// The move after its intent is recorded under `number`: the never-replacing rename, or the hop.
MoveReport MoveRecorded(MoveRecorder* recorder, std::uint64_t number, const std::u16string& from,
                        const std::u16string& to, const std::optional<FileIdentity>& identity, bool back) {
  MoveReport report;
  if (recorder) recorder->Moving(number);
  report.error = Rename(from, to);
  if (report.error == 0) {
    Record(recorder, number, MoveOutcome::Done);
    return report;
  }
  Record(recorder, number, MoveOutcome::NotMoved, {}, report.error);
  if (!platform::IsExistsError(report.error)) return report;
  if (!platform::Fs().SameEntry(from, to)) {
    report.taken = true;
    return report;
  }

  // The new name already names this very file (a change of letter case where case is not told apart): the
  // move goes through a free name. A stop signal waits until the file has its old or its new name again.
  report.hop = true;
  std::u16string temporary = from + kTempSuffix;
  const platform::DeferStops deferStops;
  if (recorder) {
    if (const platform::SysResult recorded = recorder->Intent(number, from, to, temporary, identity, back);
        !recorded.ok()) {
      report.recordError = recorded.error;
      return report;
    }
  }
  int first = Rename(from, temporary);
  if (platform::IsNameRefusedError(first)) {
    // A file system that stores ASCII names only (fusefat) takes the same name spelled in ASCII.
    temporary = from + kAsciiTempSuffix;
    if (recorder) {
      if (const platform::SysResult recorded = recorder->Temporary(number, temporary); !recorded.ok()) {
        Record(recorder, number, MoveOutcome::NotMoved, {}, first);
        report.error = first;
        report.recordError = recorded.error;
        return report;
      }
    }
    first = Rename(from, temporary);
  }
  if (first != 0) {
    Record(recorder, number, MoveOutcome::NotMoved, {}, first);
    report.error = first;
    // Another file (one left by an interrupted run) holds the temporary name.
    report.taken = platform::IsExistsError(first);
    return report;
  }
  const int second = Rename(temporary, to);
  if (second == 0) {
    Record(recorder, number, MoveOutcome::Done);
    report.error = 0;
    return report;
  }
  report.error = second;
  // Back whatever the journal says: a file left under the temporary name is worse than a record not written.
  const int way = Rename(temporary, from);
  if (way == 0) {
    Record(recorder, number, MoveOutcome::NotMoved, {}, second);
  } else {
    Record(recorder, number, MoveOutcome::LeftAt, temporary, way);
    report.leftAt = temporary;
  }
  return report;
}

}  // namespace

std::optional<FileIdentity> LookedUpIdentity(const PlanEntry& entry) {
  if (!entry.lookedUp || entry.lookedUp->born == 0) return std::nullopt;
  const platform::EntryInfo& info = *entry.lookedUp;
  if (platform::VolumeNumbersLoose(entry.oldPath, info.id.volume)) return std::nullopt;
  return FileIdentity{info.id.volume, info.id.file, info.born};
}

MoveReport MoveFile(MoveRecorder* recorder, const std::u16string& from, const std::u16string& to,
                    std::optional<FileIdentity> identity, bool back) {
  // The identity is for the record: without one, no look.
  if (!identity && recorder) identity = IdentityAt(from);
  std::uint64_t number = 0;
  if (recorder) {
    if (const platform::SysResult recorded = recorder->Intent(number, from, to, {}, identity, back); !recorded.ok()) {
      MoveReport report;
      report.recordError = recorded.error;
      return report;
    }
  }
  return MoveRecorded(recorder, number, from, to, identity, back);
}

void MoveBatch::Add(PlannedMove move) {
  if (m_next == m_moves.size() && m_next != 0) Clear();
  m_moves.push_back(std::move(move));
}

platform::SysResult MoveBatch::Record() {
  if (!m_recorder || m_recorded == m_moves.size()) {
    m_recorded = m_moves.size();
    return {};
  }
  for (std::size_t i = m_recorded; i < m_moves.size(); ++i) {
    if (!m_moves[i].identity) m_moves[i].identity = IdentityAt(m_moves[i].from);
  }
  // A batch is mostly recorded whole at once: its moves go as they are, not copied.
  std::vector<PlannedMove> rest;
  if (m_recorded > 0) rest.assign(m_moves.begin() + static_cast<std::ptrdiff_t>(m_recorded), m_moves.end());
  std::vector<std::uint64_t> numbers;
  const platform::SysResult recorded = m_recorder->Intents(numbers, m_recorded > 0 ? rest : m_moves);
  if (!recorded.ok()) {
    // None of them moves: the run stops at the first.
    m_recordError = recorded.error;
    return recorded;
  }
  m_numbers.insert(m_numbers.end(), numbers.begin(), numbers.end());
  m_recorded = m_moves.size();
  return {};
}

MoveReport MoveBatch::Next(const std::u16string& from, const std::u16string& to) {
  // Only the very move whose intent is in the journal is made under that intent; anything else records its own.
  if (m_next >= m_recorded || m_moves[m_next].from != from || m_moves[m_next].to != to) {
    if (m_recordError != 0) {
      MoveReport report;
      report.recordError = m_recordError;
      return report;
    }
    return MoveFile(m_recorder, from, to);
  }
  const PlannedMove& move = m_moves[m_next];
  const std::uint64_t number = m_recorder ? m_numbers[m_next] : 0;
  ++m_next;
  return MoveRecorded(m_recorder, number, move.from, move.to, move.identity, false);
}

void MoveBatch::Drop() {
  // A move recorded and not made did not move: said so, the replay need not look for it.
  for (; m_next < m_recorded; ++m_next) {
    if (m_recorder) core::Record(m_recorder, m_numbers[m_next], MoveOutcome::NotMoved, {}, 0);
  }
  Clear();
}

void MoveBatch::Clear() {
  m_moves.clear();
  m_numbers.clear();
  m_recorded = 0;
  m_next = 0;
  m_recordError = 0;
}

}  // namespace core
