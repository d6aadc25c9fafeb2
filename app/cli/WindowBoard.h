// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a window of the list that workers rename in parallel: each entry's lines, held until the
// entries before it are written, and which entries are done.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace cli {

// What one entry writes: its lines for standard output and for standard error, each with its line ends.
struct HeldLines {
  std::u16string out;
  std::u16string err;
};

class WindowBoard {
public:
  WindowBoard(std::size_t entries, std::size_t workers) : m_done(entries, 0), m_workers(workers) {}

  // A worker's entries whose lines are complete.
  void Done(const std::vector<std::uint32_t>& entries) {
    if (entries.empty()) return;
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      for (const std::uint32_t entry : entries) m_done[entry] = 1;
    }
    m_changed.notify_one();
  }

  // A worker has stopped taking entries.
  void WorkerEnded() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      ++m_ended;
    }
    m_changed.notify_one();
  }

  // Waits until the entry `next` is done, and gives the end of the run of done entries from it; once every
  // worker has ended, the end of the window (the entries a stop left have no lines).
  std::size_t WaitFrom(std::size_t next) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      if (m_ended == m_workers) return m_done.size();
      if (next < m_done.size() && m_done[next] != 0) {
        while (next < m_done.size() && m_done[next] != 0) ++next;
        return next;
      }
      m_changed.wait(lock);
    }
  }

  // The same without waiting: `next` itself while that entry is not done.
  std::size_t ReadyFrom(std::size_t next) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_ended == m_workers) return m_done.size();
    while (next < m_done.size() && m_done[next] != 0) ++next;
    return next;
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::uint8_t> m_done;
  std::size_t m_workers;
  std::size_t m_ended = 0;
};

}  // namespace cli
