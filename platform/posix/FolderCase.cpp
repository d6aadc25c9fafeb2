// SPDX-License-Identifier: GPL-3.0-or-later
// Letter case in folders: which file systems ignore it, and how the stored spelling of an entry is found.
#include "platform/posix/FolderCase.h"

#include "platform/Utf8.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <wctype.h>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#endif

namespace platform::posix {

namespace {

#ifdef __linux__
// File system types as statfs reports them.
constexpr std::uint32_t kMsdosMagic = 0x4d44;  // vfat and msdos
constexpr std::uint32_t kExfatMagic = 0x2011BAB0;
constexpr std::uint32_t kFuseMagic = 0x65735546;
constexpr std::uint32_t kCifsMagic = 0xFF534D42;
constexpr std::uint32_t kSmb2Magic = 0xFE534D42;
constexpr std::uint32_t kExt4Magic = 0xEF53;
constexpr std::uint32_t kF2fsMagic = 0xF2F52010;
constexpr std::uint32_t kTmpfsMagic = 0x01021994;
constexpr std::uint32_t kNtfsMagic = 0x5346544E;  // ntfs3 and the older ntfs driver

// The type of the FUSE file system holding the folder as /proc/self/mountinfo names it ("fuse.fusefat", "fuseblk").
std::string FuseType(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return {};
  const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  std::ifstream mountinfo("/proc/self/mountinfo");
  std::string line, type;
  while (std::getline(mountinfo, line)) {
    std::istringstream fields(line);
    std::string id, parent, number;
    fields >> id >> parent >> number;
    if (number != device) continue;
    const std::size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream rest(line.substr(dash + 3));
    rest >> type;  // the last matching mount wins: it hides the ones below
  }
  return type;
}

// fuseblk carries exFAT and NTFS drivers; looking for the stored spelling there costs a scan but is never wrong,
// because an exact name always wins.
bool FuseTypeIgnoresCase(const std::string& type) {
  if (type == "fuseblk") return true;
  if (type.rfind("fuse.", 0) != 0) return false;
  return type.find("fat") != std::string::npos || type.find("ntfs") != std::string::npos;
}

bool HasCasefoldFlag(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  const bool casefold = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
  close(fd);
  return casefold;
}
#endif

// A locale whose wide-character case mapping covers Unicode, or none (then only ASCII letters fold).
locale_t UnicodeLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

std::u16string Folded(const std::string& name) {
  std::u16string text = DecodeUtf8(name);
  const locale_t locale = UnicodeLocale();
  for (char16_t& unit : text) {
    if (unit >= u'a' && unit <= u'z') {
      unit = static_cast<char16_t>(unit - u'a' + u'A');
    } else if (unit >= 0x80 && (unit < 0xD800 || unit > 0xDFFF) && locale != static_cast<locale_t>(nullptr)) {
      const wint_t upper = towupper_l(unit, locale);
      if (upper <= 0xFFFF) unit = static_cast<char16_t>(upper);
    }
  }
  return text;
}

}  // namespace

PathParts SplitPath(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  if (trimmed == "/") return {"/", ""};
  const std::size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return {".", trimmed};
  return {slash == 0 ? "/" : trimmed.substr(0, slash), trimmed.substr(slash + 1)};
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool FolderIgnoresCase(const std::string& folder) {
#ifdef __linux__
  struct statfs info;
  if (statfs(folder.c_str(), &info) != 0) return false;
  switch (static_cast<std::uint32_t>(info.f_type)) {
    case kMsdosMagic:
    case kExfatMagic:
    case kCifsMagic:
    case kSmb2Magic: return true;
    case kFuseMagic: return FuseTypeIgnoresCase(FuseType(folder));
    case kExt4Magic:
    case kF2fsMagic:
    case kTmpfsMagic: return HasCasefoldFlag(folder);
    default: return false;
  }
#elif defined(__APPLE__)
  return pathconf(folder.c_str(), _PC_CASE_SENSITIVE) == 0;
#else
  (void)folder;
  return false;
#endif
}

bool FolderCountsUtf16Units(const std::string& folder) {
#ifdef __linux__
  struct statfs info;
  if (statfs(folder.c_str(), &info) != 0) return false;
  switch (static_cast<std::uint32_t>(info.f_type)) {
    case kMsdosMagic:
    case kExfatMagic:
    case kNtfsMagic:
    case kCifsMagic:
    case kSmb2Magic: return true;
    case kFuseMagic:
      // The FUSE drivers that ignore letter case are the ones of these same Windows file systems.
      return FuseTypeIgnoresCase(FuseType(folder));
    default: return false;
  }
#else
  (void)folder;
  return false;
#endif
}

bool NamesFoldEqual(const std::string& a, const std::string& b) { return a == b || Folded(a) == Folded(b); }

std::string StoredSpelling(const std::string& folder, const std::string& name, const struct stat& entry) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return name;
  struct stat folderStat;
  const bool sameDevice = fstat(dirfd(dir), &folderStat) == 0 && folderStat.st_dev == entry.st_dev;
  const std::u16string folded = Folded(name);
  std::string byCase, byInode;
  while (const dirent* item = readdir(dir)) {
    const std::string listed = item->d_name;
    if (listed == name) {
      closedir(dir);
      return name;
    }
    if (listed == "." || listed == "..") continue;
    if (byCase.empty() && Folded(listed) == folded) byCase = listed;
    // Inode numbers from readdir are only trusted on the folder's own device (a mount point shows another's).
    if (byInode.empty() && sameDevice && item->d_ino == entry.st_ino) byInode = listed;
  }
  closedir(dir);
  if (!byCase.empty()) return byCase;
  if (!byInode.empty()) return byInode;
  return name;
}

Listed FolderLists(const std::string& folder, const std::string& first, const std::string& second) {
  Listed listed;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return listed;
  for (;;) {
    errno = 0;
    const dirent* item = readdir(dir);
    if (!item) break;
    if (first == item->d_name) listed.first = true;
    if (second == item->d_name) listed.second = true;
  }
  listed.complete = errno == 0;
  closedir(dir);
  return listed;
}

}  // namespace platform::posix
