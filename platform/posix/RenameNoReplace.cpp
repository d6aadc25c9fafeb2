// Renaming that never replaces another file (POSIX).
#include "platform/posix/RenameNoReplace.h"

#include "platform/MadeNameObserver.h"
#include "platform/Text.h"
#include "platform/posix/FolderCase.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/syscall.h>
#endif

namespace platform::posix {

namespace {

#ifdef __linux__
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
// Through syscall(): older C libraries lack the renameat2 wrapper.
int RenameWithoutReplacing(const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}
#elif defined(__APPLE__)
int RenameWithoutReplacing(const char* from, const char* to) { return renamex_np(from, to, RENAME_EXCL); }
#else
int RenameWithoutReplacing(const char*, const char*) {
  errno = ENOSYS;
  return -1;
}
#endif

// Errors by which a file system says it does not offer a way, as opposed to a failure of this rename.
bool FlagRefused(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }
bool LinkRefused(int error) {
  return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
         error == EINVAL;
}

// Tells the observer, if any, of a name about to be made; false when it could not keep the record.
bool BeforeMake(MadeNameObserver::Kind kind, const std::string& from, const std::string& made) {
  MadeNameObserver* observer = CurrentMadeNameObserver();
  return !observer || observer->BeforeMake(kind, TextFromNative(from), TextFromNative(made));
}

void Gone(MadeNameObserver::Kind kind, const std::string& made) {
  if (MadeNameObserver* observer = CurrentMadeNameObserver()) observer->Gone(kind, TextFromNative(made));
}

// The last resort, where neither RENAME_NOREPLACE nor hard links are offered (FAT through FUSE). Creating the
// target with O_EXCL claims the name atomically, and the rename then replaces only that empty placeholder of
// ours. It also finds a name that the file system cannot store before the file is touched: fusefat refuses a
// name beyond ASCII on create, but on rename it drops the source's directory entry before it fails, which loses
// the file. What remains open is a program that writes into the fresh placeholder in that instant. A folder
// cannot replace a file, so folders are renamed after a mere check, which leaves a race with a program creating
// the target in between.
int ReserveAndRename(const std::string& from, const std::string& to) {
  struct stat source;
  if (lstat(from.c_str(), &source) != 0) return errno;
  if (S_ISDIR(source.st_mode)) {
    struct stat target;
    if (lstat(to.c_str(), &target) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  if (!BeforeMake(MadeNameObserver::Kind::Placeholder, from, to)) return EIO;
  const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    const int error = errno;
    Gone(MadeNameObserver::Kind::Placeholder, to);
    return error;
  }
  close(fd);
  if (rename(from.c_str(), to.c_str()) == 0) {
    Gone(MadeNameObserver::Kind::Placeholder, to);
    return 0;
  }
  const int error = errno;
  if (unlink(to.c_str()) == 0) Gone(MadeNameObserver::Kind::Placeholder, to);
  return error;
}

// Moves from to a name that is free now; EEXIST when it is taken (possibly by the source itself).
int MoveToFreeName(const std::string& from, const std::string& to, RenameStrategy strategy) {
  if (strategy == RenameStrategy::NoReplaceFlag) {
    if (RenameWithoutReplacing(from.c_str(), to.c_str()) == 0) return 0;
    if (!FlagRefused(errno)) return errno;
    strategy = RenameStrategy::HardLink;  // FUSE file systems answer EINVAL even for a free name
  }
  if (strategy == RenameStrategy::HardLink) {
    if (link(from.c_str(), to.c_str()) == 0) {
      if (unlink(from.c_str()) == 0) return 0;
      const int error = errno;
      unlink(to.c_str());
      return error;
    }
    if (!LinkRefused(errno)) return errno;  // FAT has no hard links: EPERM
  }
  return ReserveAndRename(from, to);
}

bool SameFolder(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// True when the existing target is the source's own directory entry reached through another spelling.
bool SameEntry(const std::string& from, const struct stat& source, const std::string& to) {
  struct stat target;
  if (lstat(to.c_str(), &target) != 0) return false;
  const PathParts fromParts = SplitPath(from);
  const PathParts toParts = SplitPath(to);
  if (!SameFolder(fromParts.folder, toParts.folder)) return false;
  if (fromParts.name == toParts.name) return true;
  // One link means one entry, whatever spelling found it.
  const bool sameInode = source.st_dev == target.st_dev && source.st_ino == target.st_ino;
  if (sameInode && source.st_nlink <= 1) return true;
  // FUSE gives each spelling its own inode number, and hard links share one; so ask the folder: two names that
  // it both lists are two entries (README.TXT beside readme.txt on ext4), while a case-insensitive folder lists
  // only one spelling of an entry. A folder that cannot be listed proves nothing, and the plain rename that a
  // same entry gets would replace the other file.
  if (!NamesFoldEqual(fromParts.name, toParts.name)) return false;
  const Listed listed = FolderLists(toParts.folder, fromParts.name, toParts.name);
  return listed.complete && !(listed.first && listed.second);
}

std::string TemporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return JoinPath(folder, ".morvane2-case-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
}

// A case-only change of one entry. Some drivers (the Linux FAT driver, casefolded ext4) take a rename between
// two spellings of one entry for a no-op; then the change goes through a free temporary name.
int ChangeSpelling(const std::string& from, const std::string& to, RenameStrategy strategy) {
  if (rename(from.c_str(), to.c_str()) != 0) return errno;
  const PathParts toParts = SplitPath(to);
  if (FolderLists(toParts.folder, toParts.name, toParts.name).first) return 0;
  const std::string temporary = TemporaryName(toParts.folder);
  constexpr auto kHidden = MadeNameObserver::Kind::HiddenName;
  if (!BeforeMake(kHidden, from, temporary)) return EIO;
  if (const int error = MoveToFreeName(from, temporary, strategy)) {
    Gone(kHidden, temporary);
    return error;
  }
  if (const int error = MoveToFreeName(temporary, to, strategy)) {
    // Should the way back fail too, the hidden name stays on record and the next start puts the file back.
    if (MoveToFreeName(temporary, from, strategy) == 0) Gone(kHidden, temporary);
    return error;
  }
  Gone(kHidden, temporary);
  return 0;
}

}  // namespace

SysResult RenameNoReplaceNative(const std::string& from, const std::string& to, RenameStrategy first) {
  if (from.empty() || to.empty()) return {ENOENT};
  struct stat source;
  if (lstat(from.c_str(), &source) != 0) return {errno};
  const int error = MoveToFreeName(from, to, first);
  if (error != EEXIST) return {error};
  if (!SameEntry(from, source, to)) return {EEXIST};
  return {ChangeSpelling(from, to, first)};
}

}  // namespace platform::posix
