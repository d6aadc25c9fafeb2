// SPDX-License-Identifier: GPL-3.0-or-later
// Makes a folder refuse new entries for the length of a test, for root too (immutable flag) where it can.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace testplatform {

class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(const std::filesystem::path& folder) : m_folder(folder) {
    chmod(folder.c_str(), 0555);
    // Permission bits do not stop root; the immutable flag does, on file systems that have it.
    if (geteuid() == 0) SetImmutable(true);
    const std::filesystem::path probe = folder / "probe";
    {
      std::ofstream out(probe);
      m_active = !out;
    }
    std::error_code error;
    if (!m_active) std::filesystem::remove(probe, error);
  }
  ~ReadOnlyFolder() {
    if (geteuid() == 0) SetImmutable(false);
    chmod(m_folder.c_str(), 0755);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // False when the folder could not be made read-only here (the test then skips).
  bool Active() const { return m_active; }

private:
  void SetImmutable(bool on) {
#ifdef __linux__
    const int fd = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    close(fd);
#else
    (void)on;
#endif
  }

  std::filesystem::path m_folder;
  bool m_active = false;
};

}  // namespace testplatform
