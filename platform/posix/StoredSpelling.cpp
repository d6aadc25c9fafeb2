// SPDX-License-Identifier: GPL-3.0-or-later
// One folder's listing kept for the stored spellings of its entries, and its upkeep after this process's renames.
#include "platform/posix/StoredSpelling.h"

#include "platform/posix/FolderCase.h"

#include <dirent.h>
#include <cerrno>
#include <chrono>
#include <atomic>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace platform::posix {

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The listing of the folder last asked about, kept for two seconds at most: a change by another program shows
// in the folder's times on the kernel's drivers (FAT keeps them to two seconds), but exfat-fuse never changes
// them. A name another program changed within that time may keep its old spelling here, as it may in a target
// list made a moment before; it can make a rename of a run go through the temporary name needlessly, or find the
// name unchanged, but never lets it take another file's name: that decision never reads this listing.
class FolderListing {
public:
  std::optional<std::string> Spelling(const std::string& folder, const std::string& name, const struct stat& entry) {
    struct stat now;
    if (stat(folder.c_str(), &now) != 0) return name;
    const bool kept = Holds(folder, now);
    if (!kept && !Read(folder, now)) return name;
    if (auto found = Listed(name, entry, now)) return found;
    // A listing kept may predate the entry (made by another program since): only a fresh one says it is not there.
    if (!kept) return std::nullopt;
    if (!Read(folder, now)) return name;
    return Listed(name, entry, now);
  }

  void Renamed(const std::string& from, const std::string& to) {
    if (m_folder.empty()) return;  // nothing kept: the common case of a folder that tells case apart
    const PathParts fromParts = SplitPath(from);
    const PathParts toParts = SplitPath(to);
    if (m_folder.empty() || fromParts.folder != m_folder || toParts.folder != m_folder) {
      m_folder.clear();
      return;
    }
    struct stat now;
    if (stat(m_folder.c_str(), &now) != 0) {
      m_folder.clear();
      return;
    }
    Forget(fromParts.name);
    Add(toParts.name, 0);
    m_stat = now;
  }

  bool Kept() const { return !m_folder.empty(); }

  std::mutex mutex;
  std::atomic<bool> holding{false};  // a folder has been listed: a rename may concern its listing

private:
  std::optional<std::string> Listed(const std::string& name, const struct stat& entry,
                                    const struct stat& folder) const {
    if (m_inodes.count(name) != 0) return name;
    if (const auto found = m_byFolded.find(FoldedName(name)); found != m_byFolded.end()) return found->second;
    // Inode numbers from readdir are only trusted on the folder's own device (a mount point shows another's).
    if (folder.st_dev == entry.st_dev) {
      if (const auto found = m_byInode.find(entry.st_ino); found != m_byInode.end()) return found->second;
    }
    return std::nullopt;
  }

  bool Holds(const std::string& folder, const struct stat& now) const {
    return !m_folder.empty() && folder == m_folder && std::chrono::steady_clock::now() - m_listedAt < kKept &&
           now.st_dev == m_stat.st_dev && now.st_ino == m_stat.st_ino && SameTime(now.st_mtim, m_stat.st_mtim) &&
           SameTime(now.st_ctim, m_stat.st_ctim);
  }

  bool Read(const std::string& folder, const struct stat& now) {
    m_folder.clear();
    m_inodes.clear();
    m_byFolded.clear();
    m_byInode.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    for (;;) {
      errno = 0;
      const dirent* item = readdir(dir);
      if (!item) break;
      const std::string listed = item->d_name;
      if (listed != "." && listed != "..") Add(listed, item->d_ino);
    }
    const bool complete = errno == 0;
    closedir(dir);
    if (!complete) return false;
    m_folder = folder;
    holding.store(true, std::memory_order_release);
    m_stat = now;
    m_listedAt = std::chrono::steady_clock::now();
    return true;
  }

  void Add(const std::string& name, ino_t inode) {
    m_inodes.emplace(name, inode);
    m_byFolded.emplace(FoldedName(name), name);
    if (inode != 0) m_byInode.emplace(inode, name);
  }

  void Forget(const std::string& name) {
    const auto listed = m_inodes.find(name);
    if (listed == m_inodes.end()) return;
    const auto byInode = m_byInode.find(listed->second);
    if (byInode != m_byInode.end() && byInode->second == name) m_byInode.erase(byInode);
    m_inodes.erase(listed);
    const auto folded = m_byFolded.find(FoldedName(name));
    if (folded != m_byFolded.end() && folded->second == name) m_byFolded.erase(folded);
  }

  static constexpr std::chrono::seconds kKept{2};
  std::string m_folder;  // empty: nothing kept
  std::chrono::steady_clock::time_point m_listedAt;
  struct stat m_stat {};
  std::unordered_map<std::string, ino_t> m_inodes;  // every listed name, with its inode (0: not known)
  std::unordered_map<std::u16string, std::string> m_byFolded;
  std::unordered_map<ino_t, std::string> m_byInode;
};

FolderListing& Listing() {
  static FolderListing listing;
  return listing;
}

}  // namespace

std::optional<std::string> StoredSpelling(const std::string& folder, const std::string& name,
                                          const struct stat& entry) {
  FolderListing& listing = Listing();
  const std::lock_guard<std::mutex> lock(listing.mutex);
  return listing.Spelling(folder, name, entry);
}

bool SpellingsKept() {
  FolderListing& listing = Listing();
  const std::lock_guard<std::mutex> lock(listing.mutex);
  return listing.Kept();
}

void NoteRenamed(const std::string& from, const std::string& to) {
  FolderListing& listing = Listing();
  // Told of every rename, most of them where no folder ignores case and nothing is listed: the workers of a
  // parallel run need not wait on one another for that. A folder is listed by the thread that renames in it.
  if (!listing.holding.load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> lock(listing.mutex);
  listing.Renamed(from, to);
}

}  // namespace platform::posix
