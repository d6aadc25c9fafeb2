// SPDX-License-Identifier: GPL-3.0-or-later
// The journal a run keeps while it renames: every move recorded before it happens and marked after.
#pragma once

#include "core/journal/JournalOutput.h"
#include "core/journal/JournalText.h"
#include "core/journal/JournalWorker.h"
#include "core/journal/MoveRecorder.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/PlaceholderObserver.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace core {

// Why a journal could not be opened: the folder and the system's error.
struct JournalOpenError {
  std::u16string folder;
  int error = 0;
  std::u16string why;  // the folder is not trusted (another user's, or writable by others), when not empty
};

// The text of the message box: a run that cannot keep its journal renames nothing.
std::u16string JournalOpenErrorMessage(const JournalOpenError& error);

// The message box when the end of a run cannot be recorded: nothing is lost, the next start looks again.
std::u16string JournalMarkErrorMessage(const std::u16string& path, int error);

class PreparedJournal;

class RunJournal final : public MoveRecorder, public platform::PlaceholderObserver {
public:
  // Opens the journal of a new run, its header written (and flushed to disk on the journal's thread, the run
  // does not wait); nothing, with the reason, when it cannot be written. Once it is marked finished, the oldest
  // journals beyond the kept ones are removed; a run that renamed nothing removes its own instead.
  static std::unique_ptr<RunJournal> Start(std::int16_t mode, JournalOpenError& error);
  // The same with a journal prepared ahead: one write (the run's line) and the rename among the journals. Nothing,
  // with the reason, when that fails; the prepared file is then removed.
  static std::unique_ptr<RunJournal> Begin(std::unique_ptr<PreparedJournal> prepared, std::int16_t mode,
                                           JournalOpenError& error);

  // Goes on with a journal already open under its lock (the replay after a crash, an undo); new moves are
  // numbered after `lastNumber`. `endsTorn`: its last line has no line end (a crash cut it off), so the first
  // append marks that line torn and starts a fresh one.
  RunJournal(std::unique_ptr<platform::JournalFile> file, std::u16string path, std::uint64_t lastNumber,
             bool endsTorn = false);
  // While it lives, the journal is also told of the placeholders the never-replacing rename makes on its way.
  ~RunJournal() override;
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;

  [[nodiscard]] platform::SysResult Intent(std::uint64_t& number, const std::u16string& from, const std::u16string& to,
                                           const std::u16string& temporary, const std::optional<FileIdentity>& identity,
                                           bool back) override;
  [[nodiscard]] platform::SysResult Intents(std::vector<std::uint64_t>& numbers,
                                            const std::vector<PlannedMove>& moves) override;
  [[nodiscard]] platform::SysResult Temporary(std::uint64_t number, const std::u16string& temporary) override;
  [[nodiscard]] platform::SysResult Outcome(std::uint64_t number, MoveOutcome outcome, const std::u16string& at,
                                            int error) override;
  void Moving(std::uint64_t number) override;
  bool BeforePlaceholder(const std::u16string& from, const std::u16string& made) override;
  void PlaceholderGone(const std::u16string& made) override;
  // A link is recorded under the number of the move it serves, the latest intent.
  bool BeforeLink(const std::u16string& from, const std::u16string& to) override;
  void LinkSettled(const std::u16string& from, const std::u16string& to) override;

  // A link of a journal read back that still leaves a file under two names: written again after the mark of an
  // end, as this journal's own open links are, so that the next start finds it.
  void KeepOpen(const JournalLink& link);
  // The replay removed one of a link's two names.
  [[nodiscard]] platform::SysResult Settled(const JournalLink& link);

  // What the replay found on disk for a move whose outcome is missing.
  [[nodiscard]] platform::SysResult Found(std::uint64_t number, MoveOutcome where, const std::u16string& at);

  // Appends "finished", "undo" or "undone" with the time and makes the journal durable; the error when it could
  // not be written (then the next start replays the journal, which finds nothing left to put back). A new run
  // whose every move ended where it started has nothing to undo: "finished" removes its journal instead.
  [[nodiscard]] platform::SysResult Mark(const char* mark);

  const std::u16string& Path() const { return m_path; }
  // The moves this journal saw end on their new name (its run's renamed files, for the undo's menu).
  std::uint64_t MovesDone() const {
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_movesDone;
  }

private:
  // The number a link made on this thread is recorded under: the move in hand, else the latest intent.
  std::uint64_t ServedNumber() const;

  // The workers of a parallel run record their moves through one journal: one record at a time, numbered
  // across all of them. Recursive, since a record may call another (an outcome that is a finding).
  mutable std::recursive_mutex m_mutex;
  platform::SysResult Write(const std::string& line);
  platform::SysResult Sync();
  JournalWorker& Worker();
  void CountTowardsSync(std::uint64_t moves);

  std::unique_ptr<JournalOutput> m_file;
  std::u16string m_path;
  std::uint64_t m_number;
  std::uint64_t m_sinceSync = 0;
  std::uint64_t m_movesDone = 0;
  std::uint64_t m_movesStayed = 0;  // ended at their old name
  std::string m_pending;            // outcomes not yet written, in order
  std::u16string m_pruneFolder;     // a new run's: the older journals are pruned once it is finished
  bool m_torn;
  int m_error = 0;  // of the first write that failed: from then on no move is allowed without its record
  std::vector<JournalLink> m_openLinks;
  platform::PlaceholderObserver* m_previous;
  std::unique_ptr<JournalWorker> m_worker;  // started with the first flush asked for
};

}  // namespace core
