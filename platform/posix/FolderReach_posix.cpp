// SPDX-License-Identifier: GPL-3.0-or-later
// How a folder is reached: openat2 with RESOLVE_NO_SYMLINKS, and the file system's type.
#include "platform/FolderReach.h"

#include "platform/Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/openat2.h>
#endif

#include <cerrno>

namespace platform {

std::optional<FileId> FolderWithoutLinks(const std::u16string& folder) {
#if defined(__linux__) && defined(SYS_openat2)
  const std::string native = NativeFromText(folder);
  if (native.empty() || native[0] != '/') return std::nullopt;
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  // Any symbolic link on the way fails it (ELOOP), "/proc" magic links too; an older kernel says ENOSYS.
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = syscall(SYS_openat2, AT_FDCWD, native.c_str(), &how, sizeof how);
  if (fd < 0) return std::nullopt;
  struct stat st;
  const bool known = fstat(static_cast<int>(fd), &st) == 0;
  close(static_cast<int>(fd));
  if (!known) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
#else
  (void)folder;
  return std::nullopt;
#endif
}

bool FolderIsFar(const std::u16string& folder) {
#ifdef __linux__
  // The types as statfs gives them: FUSE, NFS, SMB 2 and 3, CIFS.
  constexpr unsigned long kFar[] = {0x65735546, 0x6969, 0xFE534D42, 0xFF534D42};
  struct statfs info;
  if (statfs(NativeFromText(folder).c_str(), &info) != 0) return false;
  for (const unsigned long type : kFar) {
    if (static_cast<unsigned long>(info.f_type) == type) return true;
  }
#else
  (void)folder;
#endif
  return false;
}

}  // namespace platform
