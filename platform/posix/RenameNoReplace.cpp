// SPDX-License-Identifier: GPL-3.0-or-later
// Renaming that never replaces another file (POSIX).
#include "platform/posix/RenameNoReplace.h"

#include "platform/PlaceholderObserver.h"
#include "platform/Text.h"
#include "platform/posix/FolderCase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

#ifdef __linux__
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#endif

namespace platform::posix {

namespace {

#ifdef __linux__
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
// Through syscall(): older C libraries lack the renameat2 wrapper.
int RenameWithoutReplacing(const char* from, const char* to, int folder = AT_FDCWD) {
  return static_cast<int>(syscall(SYS_renameat2, folder, from, folder, to, RENAME_NOREPLACE));
}
#elif defined(__APPLE__)
int RenameWithoutReplacing(const char* from, const char* to, int folder = AT_FDCWD) {
  return renameatx_np(folder, from, folder, to, RENAME_EXCL);
}
#else
int RenameWithoutReplacing(const char*, const char*, int = AT_FDCWD) {
  errno = ENOSYS;
  return -1;
}
#endif

#ifdef __linux__
// The SMB client keeps a name it has looked up as existing for a while (a second by default) without asking the
// server again. After the first step of a case-only change on a share that ignores letter case, the new spelling
// (found before as the file itself) is still held as existing, though the server has no such name any more, and
// a rename to it is refused. True when the folder is an SMB mount and its server has no entry of that name. The
// forced stat asks the server and marks the file's cached attributes as stale; the lookup after it then asks the
// server too and drops the name. (The rename's own lookups would not: the source, looked up first, is the same
// file and refreshes those attributes before the new name is checked.)
bool GoneOnSmbServer(const std::string& path) {
  struct statfs info;
  if (statfs(SplitPath(path).folder.c_str(), &info) != 0) return false;
  const auto type = static_cast<std::uint32_t>(info.f_type);
  if (type != CIFS_SUPER_MAGIC && type != SMB2_SUPER_MAGIC) return false;
  struct statx entry;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_TYPE, &entry) == 0 ||
      errno != ENOENT) {
    return false;
  }
  struct stat dropped;
  return lstat(path.c_str(), &dropped) != 0 && errno == ENOENT;
}
#else
bool GoneOnSmbServer(const std::string&) { return false; }
#endif

// Errors by which a file system says it does not offer a way, as opposed to a failure of this rename.
bool FlagRefused(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }
bool LinkRefused(int error) {
  return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
         error == EINVAL;
}

// The last resort, where neither RENAME_NOREPLACE nor hard links are offered (FAT through FUSE). Creating the
// target with O_EXCL claims the name atomically, and the rename then replaces only that empty placeholder of
// ours. It also finds a name that the file system cannot store before the file is touched: fusefat refuses a
// name beyond ASCII on create, but on rename it drops the source's directory entry before it fails, which loses
// the file. What remains open is a program that writes into the fresh placeholder in that instant. A folder
// cannot replace a file, so folders are renamed after a mere check, which leaves a race with a program creating
// the target in between.
int ReserveAndRename(const std::string& from, const std::string& to, const struct stat& source) {
  if (S_ISDIR(source.st_mode)) {
    struct stat target;
    if (lstat(to.c_str(), &target) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  // Recorded before it exists: a crash between its creation and the rename leaves it for the next start to remove.
  PlaceholderObserver* observer = CurrentPlaceholderObserver();
  if (observer && !observer->BeforePlaceholder(TextFromNative(from), TextFromNative(to))) return EIO;
  const auto gone = [&] {
    if (observer) observer->PlaceholderGone(TextFromNative(to));
  };
  const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    const int error = errno;
    gone();
    return error;
  }
  close(fd);
  if (rename(from.c_str(), to.c_str()) == 0) {
    gone();
    return 0;
  }
  const int error = errno;
  if (unlink(to.c_str()) == 0) gone();
  return error;
}

// The first way each device took, where it refused the ones before (FUSE: RENAME_NOREPLACE, then hard links
// on FAT and exFAT): every refused call costs a lookup of the new name in the driver, which on exFAT through FUSE
// reads the whole folder. Forgotten when the mounts change, since a device number may then name another file
// system.
class StrategyMemo {
public:
  RenameStrategy For(dev_t device, RenameStrategy first) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_mounts.Changed()) m_taken.clear();
    const auto found = m_taken.find(device);
    return found != m_taken.end() && found->second > first ? found->second : first;
  }
  // No device has refused a way (since the mounts last changed, or ever): the first way serves every file.
  bool NoneTaken() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_taken.empty();
  }
  void Took(dev_t device, RenameStrategy first, RenameStrategy taken) {
    if (taken == first) return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_taken[device] = taken;
  }

private:
  std::mutex m_mutex;
  MountTableWatch m_mounts;
  std::unordered_map<dev_t, RenameStrategy> m_taken;
};

StrategyMemo& Memo() {
  // One per thread, as the folders' letter case is: asked at every rename, with a look at the mounts.
  static thread_local StrategyMemo memo;
  return memo;
}

const LinkCalls kSystemLinkCalls{&link, &unlink};
const LinkCalls* g_linkCalls = &kSystemLinkCalls;

struct LinkMove {
  int error = 0;
  bool linkRefused = false;  // the file system has no hard links: the next way is to be tried
  bool linked = false;       // the new name was linked, whatever became of the old one
};

// The link fallback: link to the new name, then unlink the old one. Where the old name cannot be unlinked and the
// new link cannot be removed again either, the file stays under both names with an error, and the observer's
// record of the link stays open, so that the next start removes one of them.
LinkMove LinkThenUnlink(const std::string& from, const std::string& to) {
  PlaceholderObserver* observer = CurrentPlaceholderObserver();
  const std::u16string fromText = observer ? TextFromNative(from) : std::u16string();
  const std::u16string toText = observer ? TextFromNative(to) : std::u16string();
  if (observer && !observer->BeforeLink(fromText, toText)) return {EIO};
  const auto settled = [&] {
    if (observer) observer->LinkSettled(fromText, toText);
  };
  if (g_linkCalls->link(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    settled();
    return {error, LinkRefused(error)};  // FAT has no hard links: EPERM
  }
  if (g_linkCalls->unlink(from.c_str()) == 0) {
    settled();
    return {0, false, true};
  }
  // The rename did not happen: back to the old name alone.
  const int error = errno;
  if (g_linkCalls->unlink(to.c_str()) != 0) return {error, false, true};
  settled();
  return {error, false, true};
}

// Moves from to a name that is free now; EEXIST when it is taken (possibly by the source itself).
int MoveToFreeName(const std::string& from, const std::string& to, RenameStrategy first) {
  // The source's device only picks the way: while no device has refused the flag, the flag is tried first and
  // the file looked at only when it fails (a missing source says so through the look, as ever).
  int flagError = 0;
  if (first == RenameStrategy::NoReplaceFlag && Memo().NoneTaken()) {
    if (RenameWithoutReplacing(from.c_str(), to.c_str()) == 0) return 0;
    flagError = errno;
  }
  struct stat source;
  if (lstat(from.c_str(), &source) != 0) return errno;
  RenameStrategy strategy = Memo().For(source.st_dev, first);
  const RenameStrategy asked = strategy;
  if (strategy == RenameStrategy::NoReplaceFlag) {
    int error = flagError;
    if (error == 0) {
      if (RenameWithoutReplacing(from.c_str(), to.c_str()) == 0) return 0;
      error = errno;
    }
    if (error == EEXIST && GoneOnSmbServer(to)) {
      if (RenameWithoutReplacing(from.c_str(), to.c_str()) == 0) return 0;
      error = errno;
    }
    if (!FlagRefused(error)) return error;
    strategy = RenameStrategy::HardLink;  // FUSE file systems answer EINVAL even for a free name
  }
  if (strategy == RenameStrategy::HardLink) {
    const LinkMove linked = LinkThenUnlink(from, to);
    if (linked.linked) Memo().Took(source.st_dev, asked, strategy);
    if (!linked.linkRefused) return linked.error;
    // Too many links is this file's matter, and EPERM for another user's file may be the system's rule against
    // linking those: only a refusal by the file system itself is kept for the device.
    const int refused = linked.error;
    if (refused == EMLINK || refused == EINVAL || (refused == EPERM && source.st_uid != geteuid())) {
      return ReserveAndRename(from, to, source);
    }
  }
  const int error = ReserveAndRename(from, to, source);
  if (error == 0) Memo().Took(source.st_dev, asked, RenameStrategy::ReserveThenRename);
  return error;
}

// True when the file system keeps `name` as the DOS name of the entry at path (ntfs-3g shows it as an extended
// attribute; the FAT driver gives an alias the long name's own inode and one link, so it needs no asking).
bool IsDosNameOf(const std::string& path, const std::string& name) {
#ifdef __linux__
  char buffer[256];
  const ssize_t size = getxattr(path.c_str(), "system.ntfs_dos_name", buffer, sizeof buffer);
  return size > 0 && std::string(buffer, static_cast<std::size_t>(size)) == name;
#else
  (void)path;
  (void)name;
  return false;
#endif
}

bool SameFolder(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

void SetLinkCalls(const LinkCalls* calls) { g_linkCalls = calls ? calls : &kSystemLinkCalls; }

SysResult RenameNoReplaceNative(const std::string& from, const std::string& to, RenameStrategy first) {
  if (from.empty() || to.empty()) return {ENOENT};
  return {MoveToFreeName(from, to, first)};
}

SysResult RenameNoReplaceInFolder(int folder, const std::string& fromName, const std::string& toName,
                                  const std::string& from, const std::string& to) {
  return RenameNoReplaceInFolder(folder, fromName, toName, [&from, &to] { return std::pair{from, to}; });
}

SysResult RenameNoReplaceInFolder(int folder, const std::string& fromName, const std::string& toName,
                                  const std::function<std::pair<std::string, std::string>()>& paths) {
  if (fromName.empty() || toName.empty()) return {ENOENT};
  if (RenameWithoutReplacing(fromName.c_str(), toName.c_str(), folder) == 0) return SysResult::Ok();
  int error = errno;
  const auto [from, to] = paths();
  // As through the paths: a name the SMB client still holds though its server has it no more.
  if (error == EEXIST && GoneOnSmbServer(to)) {
    if (RenameWithoutReplacing(fromName.c_str(), toName.c_str(), folder) == 0) return SysResult::Ok();
    error = errno;
  }
  if (!FlagRefused(error)) return {error};
  return {MoveToFreeName(from, to, RenameStrategy::HardLink)};
}

bool SameEntryNative(const std::string& from, const std::string& to) {
  struct stat source, target;
  if (lstat(from.c_str(), &source) != 0 || lstat(to.c_str(), &target) != 0) return false;
  const PathParts fromParts = SplitPath(from);
  const PathParts toParts = SplitPath(to);
  if (!SameFolder(fromParts.folder, toParts.folder)) return false;
  if (fromParts.name == toParts.name) return true;
  // One link means one entry, whatever spelling found it.
  const bool sameInode = source.st_dev == target.st_dev && source.st_ino == target.st_ino;
  if (sameInode && source.st_nlink <= 1) return true;
  // ntfs-3g counts a DOS name as a second link of the file, though it is the long name's own alias.
  if (sameInode && (IsDosNameOf(from, toParts.name) || IsDosNameOf(to, fromParts.name))) return true;
  if (!NamesFoldEqual(fromParts.name, toParts.name)) return false;
  // FUSE gives each spelling its own inode number, and hard links share one; so the folder's way with letter
  // case decides, once per folder: where it ignores case, two spellings of one name are one entry.
  switch (CachedFolderCase(toParts.folder)) {
    case FolderCase::Ignores: return true;
    case FolderCase::TellsApart: return false;
    case FolderCase::Unknown: break;
  }
  // Undecided: two names that the folder both lists are two entries (README.TXT beside readme.txt on ext4).
  // A folder that cannot be listed proves nothing, and counting two entries as one would let a rename through
  // the temporary name take the other file's name.
  const Listed listed = FolderLists(toParts.folder, fromParts.name, toParts.name);
  return listed.complete && !(listed.first && listed.second);
}

}  // namespace platform::posix
