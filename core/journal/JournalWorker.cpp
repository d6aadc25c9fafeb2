// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's own thread: the flushes to disk, kept off the run's way.
#include "core/journal/JournalWorker.h"

namespace core {

// One thread turns requests into Sync calls: flags under m_mutex carry the request, the flush in
// progress and the stop, and requests made before the thread takes the flag share one flush.
JournalWorker::JournalWorker(JournalOutput& file) : m_file(file), m_thread([this] { Run(); }) {}

JournalWorker::~JournalWorker() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void JournalWorker::RequestSync() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_syncRequested = true;
  }
  m_wake.notify_one();
}

int JournalWorker::Drain() {
  std::unique_lock<std::mutex> lock(m_mutex);
  // m_working covers the flush itself, since Run clears the request before it calls Sync.
  m_idle.wait(lock, [this] { return !m_syncRequested && !m_working; });
  return m_error;
}

int JournalWorker::Error() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_error;
}

void JournalWorker::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_syncRequested || m_stop; });
    if (!m_syncRequested) return;  // stopped, and nothing left to flush
    // Cleared before Sync, so a request made during the flush sets it again and brings another
    // one.
    m_syncRequested = false;
    m_working = true;
    lock.unlock();
    const int error = m_file.Sync().error;
    lock.lock();
    if (m_error == 0) m_error = error;
    m_working = false;
    if (!m_syncRequested) m_idle.notify_all();
  }
}

}  // namespace core
