// SPDX-License-Identifier: GPL-3.0-or-later
// The window's next run's journal, prepared on a thread of its own so that a press starts renaming at once.
#pragma once

#include "core/journal/PreparedJournal.h"
#include "core/journal/RunJournal.h"

#include <cstdint>
#include <memory>
#include <thread>

namespace core {

class NextJournal {
public:
  NextJournal() = default;
  // Waits for a preparation under way; a journal prepared and not used is removed.
  ~NextJournal();
  NextJournal(const NextJournal&) = delete;
  NextJournal& operator=(const NextJournal&) = delete;

  // Starts making the next run's journal in the background (when the window opens, after each run); nothing
  // when one is ready or on its way.
  void Prepare();
  // The journal of the run that starts now: the prepared one, completed with the run's line (one write and a
  // rename), or one made now where none is ready or it cannot be completed. Nothing, with the reason, when no
  // journal can be kept.
  std::unique_ptr<RunJournal> Begin(std::int16_t mode, JournalOpenError& error);
  // Whether a journal is ready (waits for one under way).
  bool Ready();

private:
  void Wait();

  std::thread m_thread;
  std::unique_ptr<PreparedJournal> m_ready;  // written by m_thread until it is joined
};

}  // namespace core
