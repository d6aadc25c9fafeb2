// The journal a run keeps while it renames: every rename recorded before it happens and marked after.
#include "core/RunJournal.h"

#include "core/JournalStore.h"
#include "core/JournalText.h"
#include "core/Reasons.h"
#include "platform/FileSystem.h"
#include "platform/SysError.h"

namespace core {

namespace {

// A power cut costs at most the renames since the last flush to disk.
constexpr std::uint64_t kRenamesPerSync = 1000;

}  // namespace

std::u16string JournalOpenErrorText(const JournalOpenError& error) {
  return u"cannot keep the run's journal in " + (error.folder.empty() ? u"(no home folder)" : error.folder) + u": " +
         platform::ErrorText(error.error) + u"; nothing renamed";
}

std::u16string JournalOpenErrorMessage(const JournalOpenError& error) {
  return u"変換の記録を保存できないため、ファイル名は変更しません。\n" + error.folder + u"\n" +
         SystemErrorText(error.error);
}

std::unique_ptr<RunJournal> RunJournal::Start(std::int16_t mode, JournalOpenError& error) {
  error = {platform::JournalFolder(), 0};
  if (error.folder.empty()) {
    error.error = platform::NotFoundError();  // there is no home to keep it in
    return nullptr;
  }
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
  const bool written = journal->Write(std::string(kJournalHeader) + "\n" +
                                      JournalRunLine(JournalTimeNow(), platform::CurrentProcessId(), mode));
  if (!written || !journal->Sync()) {
    error.error = journal->m_error;
    journal.reset();
    platform::RemoveFile(path);
    return nullptr;
  }
  PruneJournals(error.folder);
  return journal;
}

RunJournal::RunJournal(std::unique_ptr<platform::JournalFile> file, std::u16string path, std::uint64_t lastNumber)
    : m_file(std::move(file)),
      m_path(std::move(path)),
      m_number(lastNumber),
      m_previous(platform::SetPlaceholderObserver(this)) {}

RunJournal::~RunJournal() {
  platform::SetPlaceholderObserver(m_previous);
  m_worker.reset();
}

JournalWorker& RunJournal::Worker() {
  if (!m_worker) m_worker = std::make_unique<JournalWorker>(*m_file);
  return *m_worker;
}

bool RunJournal::Write(const std::string& line) {
  if (m_error != 0) return false;
  m_error = m_file->Append(line).error;
  return m_error == 0;
}

bool RunJournal::Sync() {
  if (m_error == 0 && m_worker) m_error = m_worker->Drain();
  if (m_error == 0) m_error = m_file->Sync().error;
  return m_error == 0;
}

bool RunJournal::BeforeRename(const std::u16string& from, const std::u16string& to) {
  // A write or flush that failed on the journal's thread stops the run as one that failed here would.
  if (m_error == 0 && m_worker) m_error = m_worker->Error();
  if (!Write(JournalRenameLine(++m_number, from, to))) return false;
  if (++m_sinceSync >= kRenamesPerSync) {
    m_sinceSync = 0;
    // The run goes on while the disk catches up: a power cut costs at most the records since the flush before.
    Worker().RequestSync();
  }
  return true;
}

platform::SysResult RunJournal::Rename(const std::u16string& from, const std::u16string& to) {
  if (!BeforeRename(from, to)) return {platform::NotFoundError()};
  const platform::SysResult result = platform::Fs().RenameNoReplace(from, to);
  AfterRename(from, to, result.ok());
  return result;
}

void RunJournal::AfterRename(const std::u16string&, const std::u16string& to, bool done) {
  Worker().Outcome(m_number, to, done);
}

void RunJournal::RecordDone(std::uint64_t number, const std::u16string& to) { Worker().Outcome(number, to, true); }

bool RunJournal::BeforePlaceholder(const std::u16string& from, const std::u16string& made) {
  return Write(JournalPlaceholderLine(from, made));
}

void RunJournal::PlaceholderGone(const std::u16string& made) { Write(JournalGoneLine(made)); }

bool RunJournal::Mark(const char* mark) {
  // The outcomes go first, so that the mark stays the last line of a journal that came to its end.
  if (m_worker && m_error == 0) m_error = m_worker->Drain();
  if (!Write(JournalMarkLine(mark, JournalTimeNow()))) return false;
  m_sinceSync = 0;
  return Sync();
}

}  // namespace core
