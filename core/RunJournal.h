// The journal a run keeps while it renames: every rename recorded before it happens and marked after.
#pragma once

#include "core/JournalWorker.h"
#include "core/RenameObserver.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/PlaceholderObserver.h"

#include <cstdint>
#include <memory>
#include <string>

namespace core {

// Why a journal could not be opened: the folder and the system's error.
struct JournalOpenError {
  std::u16string folder;
  int error = 0;
};

// The line for standard error, and the text of the message box: a run that cannot keep its journal renames nothing.
std::u16string JournalOpenErrorText(const JournalOpenError& error);
std::u16string JournalOpenErrorMessage(const JournalOpenError& error);

class RunJournal final : public RenameObserver, public platform::PlaceholderObserver {
public:
  // Opens the journal of a new run (made durable before the first rename) and removes the oldest beyond the
  // kept ones; nothing, with the reason, when it cannot be written.
  static std::unique_ptr<RunJournal> Start(std::int16_t mode, JournalOpenError& error);

  // Goes on with a journal already open under its lock (the replay after a crash, an undo); new renames are
  // numbered after `lastNumber`.
  RunJournal(std::unique_ptr<platform::JournalFile> file, std::u16string path, std::uint64_t lastNumber);
  // While it lives, the journal is also told of the placeholders the never-replacing rename makes on its way.
  ~RunJournal() override;
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;

  bool BeforeRename(const std::u16string& from, const std::u16string& to) override;
  void AfterRename(const std::u16string& from, const std::u16string& to, bool done) override;
  bool BeforePlaceholder(const std::u16string& from, const std::u16string& made) override;
  void PlaceholderGone(const std::u16string& made) override;

  // A never-replacing rename of the replay or the undo, recorded before and after like the run's own; a rename
  // that cannot be recorded is not made.
  platform::SysResult Rename(const std::u16string& from, const std::u16string& to);

  // The outcome of an earlier rename whose own outcome line is missing, as the disk shows it (after a crash).
  void RecordDone(std::uint64_t number, const std::u16string& to);

  // Appends "finished", "undo" or "undone" with the time and makes the journal durable; false when it could
  // not be written (then the next start replays the journal, which finds nothing left to put back).
  bool Mark(const char* mark);

  // Waits until the journal's thread has recorded the outcome of every rename so far with the identity it finds
  // at the new path: before a folder is renamed, whose renamed entries would no longer be found there. False
  // when recording failed.
  bool Settle();
  const std::u16string& Path() const { return m_path; }

private:
  bool Write(const std::string& line);
  bool Sync();
  JournalWorker& Worker();

  std::unique_ptr<platform::JournalFile> m_file;
  std::u16string m_path;
  std::uint64_t m_number;
  std::uint64_t m_sinceSync = 0;
  int m_error = 0;  // of the first write that failed: from then on no rename is allowed without its record
  platform::PlaceholderObserver* m_previous;
  std::unique_ptr<JournalWorker> m_worker;  // started with the first rename
};

}  // namespace core
