// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's own thread: the flushes to disk, kept off the run's way.
#pragma once

#include "core/journal/JournalOutput.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace core {

// Each record reaches the file (and so survives a crash of the process) before the move it tells of; making it
// durable against a power cut takes a flush, which the run does not wait for.
class JournalWorker {
public:
  explicit JournalWorker(JournalOutput& file);
  // Finishes a flush asked for before it ends.
  ~JournalWorker();
  JournalWorker(const JournalWorker&) = delete;
  JournalWorker& operator=(const JournalWorker&) = delete;

  void RequestSync();
  // Waits until the flush asked for is done; the first error of the thread's flushes, 0 if none.
  int Drain();
  int Error();

private:
  void Run();

  JournalOutput& m_file;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  bool m_syncRequested = false;
  bool m_working = false;
  bool m_stop = false;
  int m_error = 0;
  std::thread m_thread;  // last: it starts once everything above is in place
};

}  // namespace core
