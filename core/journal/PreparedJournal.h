// SPDX-License-Identifier: GPL-3.0-or-later
// A run's journal made ahead of the run, under a name that nothing reads as a journal until the run begins.
#pragma once

#include "platform/JournalFile.h"

#include <memory>
#include <string>

namespace core {

struct JournalOpenError;

// The file is made, locked and given its header under a name of its own (kPreparedSuffix); RunJournal::Begin
// adds the run's line and renames it among the journals, so that another copy never sees a journal of a live
// run without its lock or its header. Until then no replay, undo, prune or history reads it; one that no run
// took is removed with this object, and one whose owner died is removed by the next start (RecoverJournals).
class PreparedJournal {
public:
  // Nothing, with the reason, where no journal can be kept in `folder` (platform::JournalFolder(), read by the
  // caller: another thread may prepare). `flush`: the header and the file's name are made durable now (off the
  // run's way); else they are with the journal's first flush.
  static std::unique_ptr<PreparedJournal> Prepare(const std::u16string& folder, bool flush, JournalOpenError& error);
  ~PreparedJournal();
  PreparedJournal(const PreparedJournal&) = delete;
  PreparedJournal& operator=(const PreparedJournal&) = delete;

  const std::u16string& Path() const { return m_path; }
  const std::u16string& Folder() const { return m_folder; }
  // The header and the file's name are on the disk already.
  bool Flushed() const { return m_flushed; }

private:
  friend class RunJournal;
  PreparedJournal(std::unique_ptr<platform::JournalFile> file, std::u16string path, std::u16string folder);

  std::unique_ptr<platform::JournalFile> m_file;  // null once a run took it
  std::u16string m_path;
  std::u16string m_folder;
  bool m_flushed = false;
};

}  // namespace core
