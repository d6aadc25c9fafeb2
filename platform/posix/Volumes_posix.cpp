// SPDX-License-Identifier: GPL-3.0-or-later
// The volumes on POSIX: "/" and the mount points of real file systems from the kernel's mount table.
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "platform/Volumes.h"
#include "platform/posix/MountTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

namespace platform {

namespace {

// The whole of a file the kernel generates (its size reads as 0); empty when it cannot be read.
std::string ReadKernelFile(const char* path) {
  std::string text;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return text;
}

// The labels udev links in /dev/disk/by-label, by the block device they name.
std::map<dev_t, std::u16string> DeviceLabels() {
  std::map<dev_t, std::u16string> labels;
  const std::string folder = "/dev/disk/by-label/";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return labels;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::stat((folder + name).c_str(), &info) != 0 || !S_ISBLK(info.st_mode)) continue;
    labels.emplace(info.st_rdev, DecodeUtf8(posix::DecodeLabelName(name)));
  }
  ::closedir(dir);
  return labels;
}

}  // namespace

std::vector<Volume> MachineVolumes() {
  std::vector<Volume> volumes{{u"/", {}}};
  std::set<std::u16string> seen = {u"/"};
  std::vector<Volume> others;
  const std::map<dev_t, std::u16string> labels = DeviceLabels();
  for (const posix::MountEntry& mount : posix::ParseMountInfo(ReadKernelFile("/proc/self/mountinfo"))) {
    const std::u16string root = DecodeUtf8(mount.mountPoint);
    if (root.empty() || root.front() != u'/' || seen.count(root)) continue;
    if (posix::IsPseudoFileSystem(mount.fsType) || posix::IsSystemMountPoint(root)) continue;
    // A mount the process may not look into is no volume it can browse.
    struct statvfs usage {};
    if (::statvfs(mount.mountPoint.c_str(), &usage) != 0) continue;
    // Bind mounts of single files (containers mount /etc/hosts this way) are no volumes to browse.
    if (!Fs().IsFolder(root)) continue;
    seen.insert(root);
    const auto label = labels.find(makedev(mount.major, mount.minor));
    others.push_back({root, label == labels.end() ? std::u16string() : label->second});
  }
  std::sort(others.begin(), others.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
  volumes.insert(volumes.end(), others.begin(), others.end());
  return volumes;
}

}  // namespace platform
