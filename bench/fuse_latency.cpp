// SPDX-License-Identifier: GPL-3.0-or-later
// A passthrough file system (libfuse3) that waits a set time in every request before it answers: a network
// share on one machine, for timing what the round trips cost. Requests are served on several threads, as a
// server answers several clients' requests at once.
// Usage: fuse_latency BACKING_FOLDER MOUNT_POINT DELAY_US [FUSE OPTIONS...]   (unmount: fusermount3 -u)
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

// Set in main before fuse_main starts serving and only read afterwards, so the request threads
// share it without a lock. The same holds for g_delayUs.
int g_backing = -1;  // the backing folder, every path taken relative to it
long g_delayUs = 0;

// The time a request spends on the wire and at the server.
void Delay() {
  if (g_delayUs <= 0) return;
  // Split because nanosleep rejects a nanosecond part of a full second or more: 2,500,000 µs
  // becomes 2 s and 500,000,000 ns.
  timespec wait{g_delayUs / 1000000, (g_delayUs % 1000000) * 1000};
  // An interrupted sleep leaves the remaining time in wait, so the next call sleeps only the rest
  // and a signal does not shorten the delay.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

// "/a/b" as the backing folder's relative "a/b"; the root is ".".
const char* Rel(const char* path) { return path[1] == '\0' ? "." : path + 1; }

// libfuse expects errors as negative errno values. Call this right after the failed call, before
// anything else can overwrite errno.
int Fail() { return -errno; }

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
  Delay();
  // A symbolic link is described as itself; the kernel asks for its target through ReadLink and
  // follows it on its own.
  return fstatat(g_backing, Rel(path), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : Fail();
}

int Access(const char* path, int mask) {
  Delay();
  return faccessat(g_backing, Rel(path), mask, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : Fail();
}

int ReadLink(const char* path, char* buffer, size_t size) {
  Delay();
  // readlinkat writes no terminator, so one byte is held back for it; a target that does not fit
  // is cut. Success is 0, not the length.
  const ssize_t got = readlinkat(g_backing, Rel(path), buffer, size - 1);
  if (got < 0) return Fail();
  buffer[got] = '\0';
  return 0;
}

// The offset is ignored and fill gets 0 for it, which tells libfuse that the whole listing comes
// in one call. A folder therefore costs one Delay() here, however many entries it has.
int ReadDir(const char* path, void* out, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
  Delay();
  const int fd = openat(g_backing, Rel(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail();
  DIR* dir = fdopendir(fd);
  if (!dir) {
    // Saved first because close may change errno. The descriptor is still ours when fdopendir
    // fails; once it succeeds, closedir closes it.
    const int error = errno;
    close(fd);
    return -error;
  }
  while (const dirent* entry = readdir(dir)) {
    struct stat st {};
    st.st_ino = entry->d_ino;
    // Only the file type is known from the entry, so the permission bits stay zero; full
    // attributes come from GetAttr.
    st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
    if (fill(out, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) break;
  }
  closedir(dir);
  return 0;
}

int MkDir(const char* path, mode_t mode) {
  Delay();
  return mkdirat(g_backing, Rel(path), mode) == 0 ? 0 : Fail();
}

int Unlink(const char* path) {
  Delay();
  return unlinkat(g_backing, Rel(path), 0) == 0 ? 0 : Fail();
}

int RmDir(const char* path) {
  Delay();
  return unlinkat(g_backing, Rel(path), AT_REMOVEDIR) == 0 ? 0 : Fail();
}

int SymLink(const char* target, const char* path) {
  Delay();
  // The target is stored as given, without Rel(): it is the link's text, not a path to open below
  // the backing folder.
  return symlinkat(target, g_backing, Rel(path)) == 0 ? 0 : Fail();
}

// The flags (RENAME_NOREPLACE) are passed on: the share refuses a taken name as the real one would.
int Rename(const char* from, const char* to, unsigned int flags) {
  Delay();
  // syscall returns -1 and sets errno like a library wrapper, so Fail() works here too.
  return syscall(SYS_renameat2, g_backing, Rel(from), g_backing, Rel(to), flags) == 0 ? 0 : Fail();
}

int Link(const char* from, const char* to) {
  Delay();
  return linkat(g_backing, Rel(from), g_backing, Rel(to), 0) == 0 ? 0 : Fail();
}

int ChMod(const char* path, mode_t mode, fuse_file_info*) {
  Delay();
  return fchmodat(g_backing, Rel(path), mode, 0) == 0 ? 0 : Fail();
}

int ChOwn(const char* path, uid_t uid, gid_t gid, fuse_file_info*) {
  Delay();
  return fchownat(g_backing, Rel(path), uid, gid, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : Fail();
}

int Truncate(const char* path, off_t size, fuse_file_info* info) {
  Delay();
  // With an open file, its descriptor from Open or Create is used; without one, the path is opened
  // just for this call.
  if (info) return ftruncate(static_cast<int>(info->fh), size) == 0 ? 0 : Fail();
  const int fd = openat(g_backing, Rel(path), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Fail();
  // The result is worked out before close, which could otherwise replace the errno that Fail()
  // reads.
  const int result = ftruncate(fd, size) == 0 ? 0 : Fail();
  close(fd);
  return result;
}

int UTimens(const char* path, const timespec times[2], fuse_file_info*) {
  Delay();
  return utimensat(g_backing, Rel(path), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : Fail();
}

int Create(const char* path, mode_t mode, fuse_file_info* info) {
  Delay();
  const int fd = openat(g_backing, Rel(path), info->flags | O_CLOEXEC, mode);
  if (fd < 0) return Fail();
  // fh carries the descriptor to Read, Write, Truncate and FSync until Release closes it. Open
  // does the same.
  info->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Open(const char* path, fuse_file_info* info) {
  Delay();
  const int fd = openat(g_backing, Rel(path), info->flags | O_CLOEXEC);
  if (fd < 0) return Fail();
  info->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
  Delay();
  // pread takes its own offset and leaves the file position alone, so parallel requests on one
  // descriptor do not disturb each other; Write relies on pwrite for the same reason.
  const ssize_t got = pread(static_cast<int>(info->fh), buffer, size, offset);
  return got < 0 ? Fail() : static_cast<int>(got);
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* info) {
  Delay();
  const ssize_t put = pwrite(static_cast<int>(info->fh), buffer, size, offset);
  return put < 0 ? Fail() : static_cast<int>(put);
}

int StatFs(const char* path, struct statvfs* info) {
  Delay();
  const int fd = openat(g_backing, Rel(path), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail();
  const int result = fstatvfs(fd, info) == 0 ? 0 : Fail();
  close(fd);
  return result;
}

int Release(const char*, fuse_file_info* info) {
  // Runs once per successful Open or Create, when the last reference to the open file is gone. It
  // answers without Delay().
  close(static_cast<int>(info->fh));
  return 0;
}

int FSync(const char*, int dataOnly, fuse_file_info* info) {
  Delay();
  const int fd = static_cast<int>(info->fh);
  return (dataOnly ? fdatasync(fd) : fsync(fd)) == 0 ? 0 : Fail();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: fuse_latency BACKING_FOLDER MOUNT_POINT DELAY_US [FUSE OPTIONS...]\n");
    return 2;
  }
  // Opened before mounting, so the descriptor still reaches the backing folder when the mount
  // point covers it or the working directory changes.
  g_backing = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_backing < 0) {
    std::perror(argv[1]);
    return 1;
  }
  // Text that does not start with a number gives 0, and Delay() then returns at once.
  g_delayUs = std::strtol(argv[3], nullptr, 10);

  // Operations not set below stay null, and libfuse answers those requests itself.
  fuse_operations operations{};
  operations.getattr = GetAttr;
  operations.access = Access;
  operations.readlink = ReadLink;
  operations.readdir = ReadDir;
  operations.mkdir = MkDir;
  operations.unlink = Unlink;
  operations.rmdir = RmDir;
  operations.symlink = SymLink;
  operations.rename = Rename;
  operations.link = Link;
  operations.chmod = ChMod;
  operations.chown = ChOwn;
  operations.truncate = Truncate;
  operations.utimens = UTimens;
  operations.create = Create;
  operations.open = Open;
  operations.read = Read;
  operations.write = Write;
  operations.statfs = StatFs;
  operations.release = Release;
  operations.fsync = FSync;

  // fuse_main sees: the program, the mount point, the caller's options; "-f" keeps it in the foreground.
  std::vector<char*> args{argv[0], argv[2], const_cast<char*>("-f")};
  // For "fuse_latency /data /mnt 500 -o allow_other", libfuse gets the program name, /mnt, -f, -o
  // and allow_other.
  for (int i = 4; i < argc; ++i) args.push_back(argv[i]);
  // Modes arrive with the caller's umask already dealt with. A umask of 022 here would turn a
  // requested 0666 into 0644 in Create, and narrow MkDir's modes likewise.
  umask(0);
  return fuse_main(static_cast<int>(args.size()), args.data(), &operations, nullptr);
}
