// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the mount table and telling real volumes from the system's own mounts.
#include "platform/posix/MountTable.h"

#include <charconv>

namespace platform::posix {

namespace {

// The fields of a line, split at single spaces.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  // Two spaces in a row give an empty field, while a space at the very end adds none. The fields
  // are views into the caller's line, so they are valid only as long as its text.
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return fields;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes space, tab, newline and backslash of a path as \040, \011, \012 and \134.
std::string DecodeOctal(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Fewer than three octal digits after the backslash make no escape, and the backslash is then
    // copied as it stands.
    if (text[i] == '\\' && i + 3 < text.size() && IsOctal(text[i + 1]) && IsOctal(text[i + 2]) &&
        IsOctal(text[i + 3])) {
      out.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
      // Stepping over the digits keeps a decoded backslash from starting another escape: \134040
      // becomes the four characters \040, not a space.
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The whole text must be digits: "8" parses, while "8x" and an empty text fail.
bool ParseNumber(std::string_view text, unsigned& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Cut off before the line is checked, so that each `continue` below moves on to the next line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 7) continue;
    // Six fixed fields come first, so the dash is at index 6 at the earliest. With one optional
    // field, such as shared:1, it is at 7 and the type at 8.
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    if (dash + 1 >= fields.size()) continue;
    const std::string_view device = fields[2];
    const std::size_t colon = device.find(':');
    MountEntry entry;
    if (colon == std::string_view::npos || !ParseNumber(device.substr(0, colon), entry.major) ||
        !ParseNumber(device.substr(colon + 1), entry.minor)) {
      continue;
    }
    // Decoded only after the split: a space in the path is still \040 there and cannot break the
    // field in two.
    entry.mountPoint = DecodeOctal(fields[4]);
    entry.fsType = DecodeOctal(fields[dash + 1]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool IsPseudoFileSystem(std::string_view type) {
  static constexpr std::string_view kPseudo[] = {
      "proc",    "sysfs",     "devtmpfs", "devpts",    "tmpfs",           "ramfs",      "cgroup",
      "cgroup2", "pstore",    "debugfs",  "tracefs",   "configfs",        "securityfs", "fusectl",
      "mqueue",  "hugetlbfs", "bpf",      "autofs",    "binfmt_misc",     "efivarfs",   "rpc_pipefs",
      "nsfs",    "squashfs",  "nfsd",     "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
  for (std::string_view pseudo : kPseudo) {
    // The whole name must match, so fuse.portal is pseudo but fuse.sshfs is not.
    if (pseudo == type) return true;
  }
  return false;
}

bool IsSystemMountPoint(std::u16string_view root) {
  auto under = [root](std::u16string_view prefix) {
    // The prefix must end at a path component: /dev and /dev/shm are under /dev, /devices is not.
    return root.substr(0, prefix.size()) == prefix && (root.size() == prefix.size() || root[prefix.size()] == u'/');
  };
  // Must come before the /run test, which would also match /run/media/usb.
  if (under(u"/run/media")) return false;  // removable media on some desktops
  return under(u"/proc") || under(u"/sys") || under(u"/dev") || under(u"/run") || under(u"/snap") || under(u"/boot");
}

std::string DecodeLabelName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && HexValue(name[i + 2]) >= 0 &&
        HexValue(name[i + 3]) >= 0) {
      // For \x20 this is 2 * 16 + 0 = 32, a space.
      out.push_back(static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3])));
      i += 3;
    } else {
      out.push_back(name[i]);
    }
  }
  return out;
}

}  // namespace platform::posix
