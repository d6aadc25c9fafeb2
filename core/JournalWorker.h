// The journal's own thread: the outcome of each rename with the file's identity, and the flushes to disk, kept
// off the run's way.
#pragma once

#include "platform/JournalFile.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace core {

// Only the record before a rename must be in the file before the rename happens; the line after it only helps
// an undo, so it is written a moment later, in batches, with the identity of the file that now bears the name.
// A crash loses at most those lines, which the replay makes good from the disk.
class JournalWorker {
public:
  explicit JournalWorker(platform::JournalFile& file);
  // Writes what is still queued before it ends.
  ~JournalWorker();
  JournalWorker(const JournalWorker&) = delete;
  JournalWorker& operator=(const JournalWorker&) = delete;

  void Outcome(std::uint64_t number, const std::u16string& to, bool done);
  void RequestSync();
  // Waits until everything queued is written; the first error of the thread's writes and flushes, 0 if none.
  int Drain();
  int Error();

private:
  struct Item {
    std::uint64_t number;
    std::u16string to;
    bool done;
  };
  void Run();

  platform::JournalFile& m_file;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::vector<Item> m_queue;
  bool m_syncRequested = false;
  bool m_working = false;
  bool m_draining = false;
  bool m_stop = false;
  int m_error = 0;
  std::thread m_thread;  // last: it starts once everything above is in place
};

}  // namespace core
