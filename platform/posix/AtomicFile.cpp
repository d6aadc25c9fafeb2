// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files read and replaced in one piece (POSIX).
#include "platform/posix/AtomicFile.h"

#include "platform/posix/FolderCase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform::posix {

namespace {

int WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

// Creates a file of a name nobody else uses (O_EXCL) in the folder.
int CreateTemporary(const std::string& folder, mode_t mode, std::string& path) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = JoinPath(folder, ".morvane2-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Makes the rename itself durable; file systems that cannot sync a folder say so with EINVAL, which is harmless.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

int WriteFileAtomically(const std::string& requested, const std::string& bytes, mode_t newMode) {
  // Renaming over a symbolic link would put a file in the link's place: the file it points to is replaced
  // instead, and a link that points nowhere is left alone.
  std::string path = requested;
  struct stat entry;
  if (lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return errno;
    path = resolved;
    std::free(resolved);
  }
  const PathParts parts = SplitPath(path);
  if (parts.name.empty()) return EISDIR;
  struct stat old;
  const bool replacing = stat(path.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return EISDIR;
  if (replacing && !S_ISREG(old.st_mode)) return EINVAL;  // a device or a FIFO is never replaced by a file
  // The rename needs only the folder's permission; a file that may not be written is left as writing into it would.
  if (replacing && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  std::string temporary;
  const int fd = CreateTemporary(parts.folder, newMode, temporary);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  if (!error && replacing && fchmod(fd, old.st_mode & 07777) != 0) error = errno;
  if (!error && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  // Replacing the target is the point here: the caller asked before overwriting a file that existed.
  if (!error && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    unlink(temporary.c_str());
    return error;
  }
  SyncFolder(parts.folder);
  return 0;
}

int ReadWholeFile(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  if (error) {
    close(fd);
    return error;
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      error = errno;
      close(fd);
      return error;
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return 0;
}

}  // namespace platform::posix
