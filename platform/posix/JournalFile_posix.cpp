// SPDX-License-Identifier: GPL-3.0-or-later
// The run journals' files on POSIX: flock for the lock, fdatasync for durability.
#include "platform/JournalFile.h"

#include "platform/JournalFileHook.h"
#include "platform/Text.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/FolderCase.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#ifdef __linux__
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#endif
#include <unistd.h>

namespace platform {

namespace {

// ${XDG_STATE_HOME:-$HOME/.local/state}; a relative XDG_STATE_HOME is ignored, as the XDG rules say.
std::string StateHome() {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/') return xdg;
  std::string home;
  if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
    home = env;
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
    home = user->pw_dir;
  }
  return home.empty() ? std::string() : posix::JoinPath(home, ".local/state");
}

int SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return error;
}

#ifdef __linux__
constexpr unsigned kRenameNoReplace = 1;  // RENAME_NOREPLACE, which older C libraries do not define
#endif

// The lock of a journal: never waited for, since a held lock means a live owner.
int Lock(int fd) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

std::u16string JournalFolder() {
  const std::string state = StateHome();
  if (state.empty()) return {};
  return TextFromNative(posix::JoinPath(posix::JoinPath(state, "Pelkora's Soft"), "Morvane2"));
}

SysResult MakeJournalFolder(const std::u16string& folder) {
  const std::string native = NativeFromText(folder);
  if (native.empty() || native[0] != '/') return {ENOENT};
  for (std::size_t slash = native.find('/', 1);; slash = native.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? native : native.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return {errno};
    if (slash == std::string::npos) break;
  }
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return {errno};
  if (!S_ISDIR(st.st_mode)) return {ENOTDIR};
  // Paths of the user's files are nobody else's business, whatever the umask made of the folder.
  if ((st.st_mode & 0077) != 0 && chmod(native.c_str(), 0700) != 0) return {errno};
  return SysResult::Ok();
}

std::unique_ptr<JournalFile> JournalFile::Create(const std::u16string& path, SysResult& result) {
  const std::string native = NativeFromText(path);
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    result = {errno};
    return nullptr;
  }
  JournalFileCreated(path);
  if (const int error = Lock(fd)) {
    close(fd);
    unlink(native.c_str());
    result = {error};
    return nullptr;
  }
  result = SysResult::Ok();
  std::unique_ptr<JournalFile> file(new JournalFile(fd));
  file->m_folderToSync = posix::SplitPath(native).folder;
  return file;
}

std::unique_ptr<JournalFile> JournalFile::OpenExisting(const std::u16string& path, SysResult& result, bool& busy) {
  busy = false;
  const std::string native = NativeFromText(path);
  const int fd = open(native.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    result = {errno};
    return nullptr;
  }
  if (const int error = Lock(fd)) {
    close(fd);
    busy = error == EWOULDBLOCK;
    result = {error};
    return nullptr;
  }
  // Another copy may have removed (or renamed) the file between the open and the lock, still holding it: then
  // the lock is on a file no one will look for again.
  struct stat held;
  struct stat named;
  if (fstat(fd, &held) != 0 || lstat(native.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    close(fd);
    result = {ENOENT};
    return nullptr;
  }
  result = SysResult::Ok();
  return std::unique_ptr<JournalFile>(new JournalFile(fd));
}

SysResult JournalFile::Rename(const std::u16string& from, const std::u16string& to) {
  const std::string nativeFrom = NativeFromText(from);
  const std::string nativeTo = NativeFromText(to);
  // A file removed before its lock was taken has gone with its name, which no one makes again (it holds the
  // process and a counter): the rename finds nothing to move.
#ifdef __linux__
  if (syscall(SYS_renameat2, AT_FDCWD, nativeFrom.c_str(), AT_FDCWD, nativeTo.c_str(), kRenameNoReplace) != 0) {
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return {errno};
#else
  {
#endif
    // Where the flag is refused, a plain rename: the new name holds the time, the process and a counter, and
    // no one else makes it.
    struct stat there;
    if (lstat(nativeTo.c_str(), &there) == 0) return {EEXIST};
    if (rename(nativeFrom.c_str(), nativeTo.c_str()) != 0) return {errno};
  }
  const std::lock_guard<std::mutex> lock(m_folderMutex);
  m_folderToSync = posix::SplitPath(nativeTo).folder;
  return SysResult::Ok();
}

SysResult JournalFile::Remove(const std::u16string& path) {
  return {unlink(NativeFromText(path).c_str()) == 0 ? 0 : errno};
}

JournalFile::~JournalFile() { close(static_cast<int>(m_handle)); }

SysResult JournalFile::Append(const std::string& bytes) {
  const int fd = static_cast<int>(m_handle);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return {errno};
    }
    done += static_cast<std::size_t>(wrote);
  }
  return SysResult::Ok();
}

SysResult JournalFile::Sync() {
  const int fd = static_cast<int>(m_handle);
  {
    // The name first: records made durable under a name the folder lost would be found by no one.
    const std::lock_guard<std::mutex> lock(m_folderMutex);
    if (!m_folderToSync.empty()) {
      if (const int error = SyncFolder(m_folderToSync)) return {error};
      m_folderToSync.clear();
    }
  }
#if defined(__APPLE__)
  return {fsync(fd) == 0 ? 0 : errno};
#else
  // A signal that arrives during the flush (the stop handler, the write-wakeup alarm) is no failure to flush.
  int result;
  do {
    result = fdatasync(fd);
  } while (result != 0 && errno == EINTR);
  return {result == 0 ? 0 : errno};
#endif
}

namespace {

// Why the entry at `native` is not the user's own private one; empty when it is or when it does not exist.
std::u16string Distrust(const std::string& native, bool folder) {
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return {};
  const std::u16string where = TextFromNative(native);
  if (S_ISLNK(st.st_mode)) return where + u" is a symbolic link";
  // Something else where the folder should be holds no journal to read: making or reading it fails on its own.
  if (folder && !S_ISDIR(st.st_mode)) return {};
  if (!folder && !S_ISREG(st.st_mode)) return where + u" is not a regular file";
  if (st.st_uid != geteuid())
    return where + u" belongs to another user (uid " + TextFromNative(std::to_string(st.st_uid)) + u")";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return where + u" may be written by other users";
  return {};
}

}  // namespace

std::u16string JournalFolderDistrust(const std::u16string& folder) {
  std::string native = NativeFromText(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (std::u16string why = Distrust(native, true); !why.empty()) return why;
  const std::size_t slash = native.rfind('/');
  if (slash == std::string::npos || slash == 0) return {};
  return Distrust(native.substr(0, slash), true);
}

std::u16string JournalFileDistrust(const std::u16string& path) { return Distrust(NativeFromText(path), false); }

SysResult ReadJournalBytes(const std::u16string& path, std::string& bytes) {
  return {posix::ReadWholeFile(NativeFromText(path), bytes)};
}

SysResult ReadJournalTail(const std::u16string& path, std::size_t count, std::string& bytes) {
  const int fd = open(NativeFromText(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return {errno};
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = errno != 0 ? errno : EINVAL;
    close(fd);
    return {error};
  }
  const off_t size = st.st_size;
  const off_t start = size > static_cast<off_t>(count) ? size - static_cast<off_t>(count) : 0;
  bytes.assign(static_cast<std::size_t>(size - start), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, start + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  close(fd);
  return SysResult::Ok();
}

SysResult RemoveFile(const std::u16string& path) { return {unlink(NativeFromText(path).c_str()) == 0 ? 0 : errno}; }

namespace {

// Whether the file system of the device numbers a file anew on a rename (or when it forgets and meets it again),
// decided once per device; `native` gives the path to ask about, made only the first time.
template <typename NativePath>
bool LooseNumbers(const NativePath& native, std::uint64_t device) {
#ifdef __linux__
  // Per thread: asked for every file a run renames, one table for all the workers would have them wait on it.
  static thread_local std::map<std::uint64_t, bool> known;
  if (const auto found = known.find(device); found != known.end()) return found->second;
  struct statfs info;
  if (statfs(native().c_str(), &info) != 0) return false;
  const auto type = static_cast<std::uint32_t>(info.f_type);
  const bool loose =
      type == 0x4d44 /* vfat, msdos */ || type == 0x2011BAB0 /* exfat */ || type == 0x65735546 /* fuse */;
  known[device] = loose;
  return loose;
#else
  (void)native;
  (void)device;
  return false;
#endif
}

}  // namespace

bool VolumeNumbersLoose(const std::u16string& path, std::uint64_t volume) {
  return LooseNumbers([&path] { return NativeFromText(path); }, volume);
}

EntryState LookAtEntry(const std::u16string& path) {
  const std::string native = NativeFromText(path);
#if defined(__linux__) && defined(STATX_BTIME)
  struct statx sx;
  if (statx(AT_FDCWD, native.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
    // The device as lstat's st_dev gives it, so that both ways agree.
    EntryState state{true, S_ISREG(sx.stx_mode) && sx.stx_size == 0,
                     static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino, 0};
    if (sx.stx_mask & STATX_BTIME) {
      state.born = static_cast<std::uint64_t>(sx.stx_btime.tv_sec) * 1000000000u + sx.stx_btime.tv_nsec;
    }
    state.size = sx.stx_size;
    state.modified = static_cast<std::uint64_t>(sx.stx_mtime.tv_sec) * 1000000000u + sx.stx_mtime.tv_nsec;
    state.looseNumbers = LooseNumbers([&native] { return native; }, state.volume);
    return state;
  }
  if (errno != ENOSYS) return {};
#endif
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return {};
  EntryState state{true, S_ISREG(st.st_mode) && st.st_size == 0, static_cast<std::uint64_t>(st.st_dev),
                   static_cast<std::uint64_t>(st.st_ino), 0};
  state.size = static_cast<std::uint64_t>(st.st_size);
  state.modified = static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000u + st.st_mtim.tv_nsec;
  state.looseNumbers = LooseNumbers([&native] { return native; }, state.volume);
  return state;
}

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(getpid()); }

}  // namespace platform
