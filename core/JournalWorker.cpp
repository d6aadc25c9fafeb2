// The journal's own thread: the outcome of each rename with the file's identity, and the flushes to disk.
#include "core/JournalWorker.h"

#include "core/JournalText.h"

namespace core {

namespace {

// Callers put outcomes and flush requests into shared state under one mutex, and a single thread
// takes the whole queue in one swap. It looks up the files, appends the lines and flushes with the
// mutex released, so a rename doesn't wait for the disk. m_wake tells the thread of work, m_idle
// tells Drain that none is left. The first error stays in m_error for Error and Drain to return.
constexpr std::size_t kBatch = 256;

std::optional<FileIdentity> IdentityAt(const std::u16string& path) {
  const platform::EntryState state = platform::LookAtEntry(path);
  if (!state.exists) return std::nullopt;
  return FileIdentity{state.volume, state.file, state.born};
}

}  // namespace

JournalWorker::JournalWorker(platform::JournalFile& file) : m_file(file), m_thread([this] { Run(); }) {}

JournalWorker::~JournalWorker() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void JournalWorker::Outcome(std::uint64_t number, const std::u16string& to, bool done) {
  bool wake = false;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back({number, to, done});
    // A busy thread needs no signal: it tests the queue again under the lock before it sleeps.
    wake = m_queue.size() >= kBatch && !m_working;
  }
  // In batches: waking the thread for each rename would cost more than the line it writes.
  if (wake) m_wake.notify_one();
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
  m_draining = true;
  m_wake.notify_one();
  // An empty queue is not enough, since a batch swapped out may still be on its way to the file.
  m_idle.wait(lock, [this] { return m_queue.empty() && !m_syncRequested && !m_working; });
  m_draining = false;
  return m_error;
}

int JournalWorker::Error() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_error;
}

void JournalWorker::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] {
      // With 10 outcomes queued the thread sleeps on until a flush request, a drain or the stop;
      // the 256th wakes it.
      return m_syncRequested || m_stop || (!m_queue.empty() && (m_queue.size() >= kBatch || m_draining));
    });
    if (m_queue.empty() && !m_syncRequested) return;  // stopped, and nothing left to write
    std::vector<Item> items;
    items.swap(m_queue);
    const bool sync = m_syncRequested;
    m_syncRequested = false;
    m_working = true;
    lock.unlock();

    std::string lines;
    for (const Item& item : items) {
      lines += item.done ? JournalOkLine(item.number, IdentityAt(item.to)) : JournalFailedLine(item.number);
    }
    int error = lines.empty() ? 0 : m_file.Append(lines).error;
    // Flushed after the append, so that the flush covers this batch's lines too.
    if (error == 0 && sync) error = m_file.Sync().error;

    lock.lock();
    // A later success must not hide an earlier failure; later batches are still tried.
    if (m_error == 0) m_error = error;
    m_working = false;
    if (m_queue.empty() && !m_syncRequested) m_idle.notify_all();
  }
}

}  // namespace core
