// SPDX-License-Identifier: GPL-3.0-or-later
// The kernel's mount table (/proc/self/mountinfo) read into entries, and which of them are no volumes to browse.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

struct MountEntry {
  std::string mountPoint;  // the bytes of the path, octal escapes (\040) decoded
  std::string fsType;      // "ext4", "fuse.sshfs"
  unsigned major = 0;      // the device the file system lives on
  unsigned minor = 0;
};

// One entry per well-formed line of a mountinfo text; malformed lines are passed over.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// Kernel and memory file systems that hold nothing a user renames.
bool IsPseudoFileSystem(std::string_view type);

// Mount points of the system itself (/proc, /sys, /dev, /run, /snap, /boot and below), except removable media
// under /run/media.
bool IsSystemMountPoint(std::u16string_view root);

// A name of /dev/disk/by-label, where udev writes unsafe bytes as \xNN, back to the label's bytes.
std::string DecodeLabelName(std::string_view name);

}  // namespace platform::posix
