// SPDX-License-Identifier: GPL-3.0-or-later
// The window's next run's journal, prepared on a thread of its own so that a press starts renaming at once.
#include "core/journal/NextJournal.h"

#include "platform/JournalFile.h"

namespace core {

NextJournal::~NextJournal() { Wait(); }

void NextJournal::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

void NextJournal::Prepare() {
  Wait();
  if (m_ready) return;
  // The header and the file's name reach the disk here too, so that the run's own first flush has less to do.
  m_thread = std::thread([this, folder = platform::JournalFolder()] {
    JournalOpenError error;
    m_ready = PreparedJournal::Prepare(folder, true, error);
  });
}

bool NextJournal::Ready() {
  Wait();
  return m_ready != nullptr;
}

std::unique_ptr<RunJournal> NextJournal::Begin(std::int16_t mode, JournalOpenError& error) {
  Wait();
  // One prepared for another folder (the journals' home has moved since) is not used.
  if (m_ready && m_ready->Folder() == platform::JournalFolder()) {
    if (auto journal = RunJournal::Begin(std::move(m_ready), mode, error)) return journal;
  }
  m_ready.reset();
  return RunJournal::Start(mode, error);
}

}  // namespace core
