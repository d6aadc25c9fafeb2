// SPDX-License-Identifier: GPL-3.0-or-later
// The journal a run keeps while it renames: every move recorded before it happens and marked after.
#include "core/journal/RunJournal.h"

#include "core/Reasons.h"
#include "core/journal/JournalStore.h"
#include "core/journal/PreparedJournal.h"
#include "core/res/resOwn.h"
#include "platform/FileSystem.h"
#include "platform/SysError.h"

#include <string_view>

namespace core {

namespace {

// A power cut costs at most the moves since the last flush to disk.
constexpr std::uint64_t kMovesPerSync = 1000;

// The move each thread has in hand, and the journal it is recorded in.
struct MoveInHand {
  const void* journal = nullptr;
  std::uint64_t number = 0;
};
thread_local MoveInHand t_moveInHand;

}  // namespace

std::u16string JournalOpenErrorMessage(const JournalOpenError& error) {
  return resOwn::ResText(resOwn::Id::JournalNotKept) + u"\n" + error.folder + u"\n" +
         (error.why.empty() ? SystemErrorText(error.error) : error.why);
}

std::u16string JournalMarkErrorMessage(const std::u16string& path, int error) {
  return resOwn::ResText(resOwn::Id::JournalNotClosed) + u"\n" + path + u"\n" + SystemErrorText(error);
}

std::unique_ptr<RunJournal> RunJournal::Start(std::int16_t mode, JournalOpenError& error) {
  // A file made is still nobody's journal before its lock is taken: another start's replay may remove it then,
  // and its rename among the journals fails. The next one is made after it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::unique_ptr<PreparedJournal> prepared = PreparedJournal::Prepare(platform::JournalFolder(), false, error);
    if (!prepared) return nullptr;
    if (auto journal = Begin(std::move(prepared), mode, error)) return journal;
    if (platform::KindOfError(error.error) != platform::ErrorKind::NotFound) return nullptr;
  }
  return nullptr;
}

std::unique_ptr<RunJournal> RunJournal::Begin(std::unique_ptr<PreparedJournal> prepared, std::int16_t mode,
                                              JournalOpenError& error) {
  error = {prepared->Folder(), 0, {}};
  // The folder as it is now: it may have been opened to others since the journal was prepared.
  error.why = platform::JournalFolderDistrust(error.folder);
  if (!error.why.empty()) return nullptr;
  platform::JournalFile& file = *prepared->m_file;
  if (const platform::SysResult written =
          file.Append(JournalRunLine(JournalTimeNow(), platform::CurrentProcessId(), mode));
      !written.ok()) {
    error.error = written.error;
    return nullptr;
  }
  // Named for the moment the run begins, as the journals' order is the runs' order.
  std::u16string path;
  platform::SysResult renamed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = JoinJournalPath(error.folder, NewJournalName());
    renamed = file.Rename(prepared->Path(), path);
    if (!platform::IsExistsError(renamed.error)) break;
  }
  if (!renamed.ok()) {
    error.error = renamed.error;
    return nullptr;
  }
  auto journal = std::make_unique<RunJournal>(std::move(prepared->m_file), path, 0);
  // The header, the run's line and the journal's name reach the disk on the journal's thread while the first
  // files move: against a power cut they guard nothing that the records after them, unflushed as well, do not
  // (a failed flush stops the next record). A journal prepared ahead has its header there already; its run line
  // and new name go with the next flush (every 1000 moves, and the end), and the press starts no thread. The
  // older journals are pruned once the run is finished, also off the way to the first rename.
  if (!prepared->Flushed()) journal->Worker().RequestSync();
  journal->m_pruneFolder = error.folder;
  return journal;
}

RunJournal::RunJournal(std::unique_ptr<platform::JournalFile> file, std::u16string path, std::uint64_t lastNumber,
                       bool endsTorn)
    : m_file(JournalOutputOf(std::move(file))),
      m_path(std::move(path)),
      m_number(lastNumber),
      m_torn(endsTorn),
      m_previous(platform::SetPlaceholderObserver(this)) {}

RunJournal::~RunJournal() {
  // The outcomes still waiting for a write are true: written if they can be, else the replay finds them.
  if (!m_pending.empty()) (void)Write({});
  platform::SetPlaceholderObserver(m_previous);
  m_worker.reset();
}

JournalWorker& RunJournal::Worker() {
  if (!m_worker) m_worker = std::make_unique<JournalWorker>(*m_file);
  return *m_worker;
}

platform::SysResult RunJournal::Write(const std::string& line) {
  // A write or flush that failed on the journal's thread stops the run as one that failed here would.
  if (m_error == 0 && m_worker) m_error = m_worker->Error();
  if (m_error != 0) return {m_error};
  // Never onto the end of a line a crash cut off: that line's record is marked torn and this one stands alone.
  // The outcomes waiting go first, so the records stay in the order of the moves.
  if (m_torn) m_pending.insert(0, kTornLineEnd);
  m_pending += line;
  m_error = m_file->Append(m_pending).error;
  m_pending.clear();
  if (m_error == 0) m_torn = false;
  return {m_error};
}

platform::SysResult RunJournal::Sync() {
  if (m_error == 0 && m_worker) m_error = m_worker->Drain();
  if (m_error == 0) m_error = m_file->Sync().error;
  return {m_error};
}

platform::SysResult RunJournal::Intent(std::uint64_t& number, const std::u16string& from, const std::u16string& to,
                                       const std::u16string& temporary, const std::optional<FileIdentity>& identity,
                                       bool back) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  number = m_number + 1;
  if (const platform::SysResult written = Write(JournalMoveLine(number, from, to, temporary, identity, back));
      !written.ok()) {
    return written;
  }
  m_number = number;
  CountTowardsSync(1);
  return {};
}

platform::SysResult RunJournal::Intents(std::vector<std::uint64_t>& numbers, const std::vector<PlannedMove>& moves) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  numbers.clear();
  if (moves.empty()) return {};
  std::string lines;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    lines += JournalMoveLine(m_number + 1 + i, moves[i].from, moves[i].to, {}, moves[i].identity, false);
  }
  if (const platform::SysResult written = Write(lines); !written.ok()) return written;
  numbers.reserve(moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) numbers.push_back(m_number + 1 + i);
  m_number += moves.size();
  CountTowardsSync(moves.size());
  return {};
}

void RunJournal::CountTowardsSync(std::uint64_t moves) {
  m_sinceSync += moves;
  if (m_sinceSync >= kMovesPerSync) {
    m_sinceSync = 0;
    // The run goes on while the disk catches up: a power cut costs at most the records since the flush before.
    Worker().RequestSync();
  }
}

platform::SysResult RunJournal::Temporary(std::uint64_t number, const std::u16string& temporary) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return Write(JournalTempLine(number, temporary));
}

platform::SysResult RunJournal::Outcome(std::uint64_t number, MoveOutcome outcome, const std::u16string& at,
                                        int error) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // An outcome rides on the next write (the next intent, or the mark at the end): only the intent must be in the
  // file before its move, and an outcome a crash loses is found again on disk.
  if (m_error == 0 && m_worker) m_error = m_worker->Error();
  if (m_error != 0) return {m_error};
  switch (outcome) {
    case MoveOutcome::Done:
      m_pending += JournalDoneLine(number);
      ++m_movesDone;
      return {};
    case MoveOutcome::NotMoved:
      m_pending += JournalFailedLine(number, error);
      ++m_movesStayed;
      return {};
    case MoveOutcome::LeftAt: m_pending += JournalLeftLine(number, at, error); return {};
    case MoveOutcome::Unknown:
    case MoveOutcome::Lost: break;
  }
  return Found(number, outcome, at);
}

platform::SysResult RunJournal::Found(std::uint64_t number, MoveOutcome where, const std::u16string& at) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return Write(JournalFoundLine(number, where, at));
}

bool RunJournal::BeforePlaceholder(const std::u16string& from, const std::u16string& made) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return Write(JournalPlaceholderLine(from, made)).ok();
}

void RunJournal::PlaceholderGone(const std::u16string& made) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Not written, the placeholder stays open in the journal: the replay removes it only while it is empty and
  // not the file it stood in for, so a missing line costs nothing.
  (void)Write(JournalGoneLine(made));
}

bool RunJournal::BeforeLink(const std::u16string& from, const std::u16string& to) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const std::uint64_t number = ServedNumber();
  if (!Write(JournalLinkLine(number, from, to)).ok()) return false;
  m_openLinks.push_back({number, from, to, true});
  return true;
}

void RunJournal::LinkSettled(const std::u16string& from, const std::u16string& to) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Not written, the link stays open in the journal: the replay removes a name only where both are links of the
  // move's file, so a missing line costs nothing.
  (void)Settled({ServedNumber(), from, to, true});
}

void RunJournal::Moving(std::uint64_t number) { t_moveInHand = {this, number}; }

std::uint64_t RunJournal::ServedNumber() const {
  return t_moveInHand.journal == this && t_moveInHand.number != 0 ? t_moveInHand.number : m_number;
}

void RunJournal::KeepOpen(const JournalLink& link) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_openLinks.push_back(link);
}

platform::SysResult RunJournal::Settled(const JournalLink& link) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::erase_if(m_openLinks, [&](const JournalLink& open) { return open.number == link.number && open.to == link.to; });
  return Write(JournalSingleLine(link.number, link.to));
}

platform::SysResult RunJournal::Mark(const char* mark) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const bool finished = std::string_view(mark) == "finished";
  // A new run that moved no file keeps no journal: it would count among the kept runs and push out one that can
  // be undone. Removed under its lock; where that fails, it is marked as any.
  if (finished && !m_pruneFolder.empty() && m_number == m_movesStayed && m_openLinks.empty() && m_error == 0) {
    if (m_worker) (void)m_worker->Drain();
    if (m_file->Remove(m_path).ok()) {
      m_pending.clear();
      m_pruneFolder.clear();
      return {};
    }
  }
  if (const platform::SysResult written = Write(JournalMarkLine(mark, JournalTimeNow())); !written.ok()) return written;
  // A file still under two names keeps the journal from ending on its mark, so the next start reads it again.
  for (const JournalLink& link : m_openLinks) {
    if (const platform::SysResult written = Write(JournalLinkLine(link.number, link.from, link.to)); !written.ok()) {
      return written;
    }
  }
  m_sinceSync = 0;
  const platform::SysResult synced = Sync();
  // A run's own journal counts among the kept ones from now on: the oldest beyond them go.
  if (synced.ok() && !m_pruneFolder.empty() && finished) {
    PruneJournals(m_pruneFolder);
    m_pruneFolder.clear();
  }
  return synced;
}

}  // namespace core
