// SPDX-License-Identifier: GPL-3.0-or-later
// The journal a run keeps while it renames: every move recorded before it happens and marked after.
#include "core/journal/RunJournal.h"

#include "core/Reasons.h"
#include "core/journal/JournalStore.h"
#include "core/res/resOwn.h"
#include "platform/FileSystem.h"
#include "platform/SysError.h"

namespace core {

namespace {

// A power cut costs at most the moves since the last flush to disk.
constexpr std::uint64_t kMovesPerSync = 1000;

}  // namespace

std::u16string JournalOpenErrorMessage(const JournalOpenError& error) {
  return resOwn::ResText(resOwn::Id::JournalNotKept) + u"\n" + error.folder + u"\n" +
         (error.why.empty() ? SystemErrorText(error.error) : error.why);
}

std::u16string JournalMarkErrorMessage(const std::u16string& path, int error) {
  return resOwn::ResText(resOwn::Id::JournalNotClosed) + u"\n" + path + u"\n" + SystemErrorText(error);
}

std::unique_ptr<RunJournal> RunJournal::Start(std::int16_t mode, JournalOpenError& error) {
  error = {platform::JournalFolder(), 0, {}};
  if (error.folder.empty()) {
    error.error = platform::NotFoundError();  // there is no home to keep it in
    return nullptr;
  }
  // Not into a folder another user could write: the next replay would trust what they put there.
  error.why = platform::JournalFolderDistrust(error.folder);
  if (!error.why.empty()) return nullptr;
  if (const platform::SysResult made = platform::MakeJournalFolder(error.folder); !made.ok()) {
    error.error = made.error;
    return nullptr;
  }
  std::unique_ptr<platform::JournalFile> file;
  std::u16string path;
  platform::SysResult result;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    path = JoinJournalPath(error.folder, NewJournalName());
    file = platform::JournalFile::Create(path, result);
    if (!file && !platform::IsExistsError(result.error)) break;
  }
  if (!file) {
    error.error = result.error;
    return nullptr;
  }
  auto journal = std::make_unique<RunJournal>(std::move(file), path, 0);
  platform::SysResult written = journal->Write(std::string(kJournalHeader) + "\n" +
                                               JournalRunLine(JournalTimeNow(), platform::CurrentProcessId(), mode));
  if (written.ok()) written = journal->Sync();
  if (!written.ok()) {
    error.error = written.error;
    journal.reset();
    // A journal without its header is nobody's: the next start removes it if this removal fails.
    (void)platform::RemoveFile(path);
    return nullptr;
  }
  PruneJournals(error.folder);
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
  m_error = m_file->Append(m_torn ? kTornLineEnd + line : line).error;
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
  number = m_number + 1;
  if (const platform::SysResult written = Write(JournalMoveLine(number, from, to, temporary, identity, back));
      !written.ok()) {
    return written;
  }
  m_number = number;
  if (++m_sinceSync >= kMovesPerSync) {
    m_sinceSync = 0;
    // The run goes on while the disk catches up: a power cut costs at most the records since the flush before.
    Worker().RequestSync();
  }
  return {};
}

platform::SysResult RunJournal::Temporary(std::uint64_t number, const std::u16string& temporary) {
  return Write(JournalTempLine(number, temporary));
}

platform::SysResult RunJournal::Outcome(std::uint64_t number, MoveOutcome outcome, const std::u16string& at,
                                        int error) {
  switch (outcome) {
    case MoveOutcome::Done: return Write(JournalDoneLine(number));
    case MoveOutcome::NotMoved: return Write(JournalFailedLine(number, error));
    case MoveOutcome::LeftAt: return Write(JournalLeftLine(number, at, error));
    case MoveOutcome::Unknown:
    case MoveOutcome::Lost: break;
  }
  return Found(number, outcome, at);
}

platform::SysResult RunJournal::Found(std::uint64_t number, MoveOutcome where, const std::u16string& at) {
  return Write(JournalFoundLine(number, where, at));
}

bool RunJournal::BeforePlaceholder(const std::u16string& from, const std::u16string& made) {
  return Write(JournalPlaceholderLine(from, made)).ok();
}

void RunJournal::PlaceholderGone(const std::u16string& made) {
  // Not written, the placeholder stays open in the journal: the replay removes it only while it is empty and
  // not the file it stood in for, so a missing line costs nothing.
  (void)Write(JournalGoneLine(made));
}

bool RunJournal::BeforeLink(const std::u16string& from, const std::u16string& to) {
  if (!Write(JournalLinkLine(m_number, from, to)).ok()) return false;
  m_openLinks.push_back({m_number, from, to, true});
  return true;
}

void RunJournal::LinkSettled(const std::u16string& from, const std::u16string& to) {
  // Not written, the link stays open in the journal: the replay removes a name only where both are links of the
  // move's file, so a missing line costs nothing.
  (void)Settled({m_number, from, to, true});
}

void RunJournal::KeepOpen(const JournalLink& link) { m_openLinks.push_back(link); }

platform::SysResult RunJournal::Settled(const JournalLink& link) {
  std::erase_if(m_openLinks, [&](const JournalLink& open) { return open.number == link.number && open.to == link.to; });
  return Write(JournalSingleLine(link.number, link.to));
}

platform::SysResult RunJournal::Mark(const char* mark) {
  if (const platform::SysResult written = Write(JournalMarkLine(mark, JournalTimeNow())); !written.ok()) return written;
  // A file still under two names keeps the journal from ending on its mark, so the next start reads it again.
  for (const JournalLink& link : m_openLinks) {
    if (const platform::SysResult written = Write(JournalLinkLine(link.number, link.from, link.to)); !written.ok()) {
      return written;
    }
  }
  m_sinceSync = 0;
  return Sync();
}

}  // namespace core
