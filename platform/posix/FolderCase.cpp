// SPDX-License-Identifier: GPL-3.0-or-later
// Letter case in folders: which file systems ignore it, and how the stored spelling of an entry is found.
#include "platform/posix/FolderCase.h"

#include "platform/Utf8.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

// The FUSE drivers by the type they mount with: the FAT ones ignore case; fuseblk (exFAT and NTFS on a block
// device alike), a bare "fuse" (ntfs-3g on an image file) and the NTFS and exFAT ones say nothing by their type
// (ntfs-3g tells case apart, exFAT does not), so the folder is asked; the rest (sshfs and the like) tell it apart.
enum class FuseKind { IgnoresCase, Ask, TellsApart };
FuseKind FuseKindOf(const std::string& type) {
  if (type == "fuseblk" || type == "fuse") return FuseKind::Ask;
  if (type.rfind("fuse.", 0) != 0) return FuseKind::TellsApart;
  if (type.find("ntfs") != std::string::npos || type.find("exfat") != std::string::npos) return FuseKind::Ask;
  if (type.find("fat") != std::string::npos) return FuseKind::IgnoresCase;
  return FuseKind::TellsApart;
}

// Letters of one listed name turned the other way ("readme.txt" gives "README.TXT"); the folder is read once to
// its end, so that a spelling it lists as an entry of its own is never taken for the probe's answer.
FolderCase AskTheFolder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return FolderCase::Unknown;
  std::unordered_set<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* item = readdir(dir);
    if (!item) break;
    names.insert(item->d_name);
  }
  const bool complete = errno == 0;
  closedir(dir);
  if (!complete) return FolderCase::Unknown;
  for (const std::string& name : names) {
    std::string other = name;
    for (char& c : other) {
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      } else if (c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
      }
    }
    if (other == name || names.count(other) != 0) continue;
    struct stat st;
    if (lstat(JoinPath(folder, other).c_str(), &st) == 0) return FolderCase::Ignores;
    return errno == ENOENT ? FolderCase::TellsApart : FolderCase::Unknown;
  }
  return FolderCase::Unknown;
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

// The decisions made so far, by folder. A mount or an unmount anywhere empties it, since a path may then lead
// to another file system; as long as the mounts stay, a folder's file system and so its answer stay too.
class FolderCaseCache {
public:
  FolderCase Get(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_mounts.Changed()) m_known.clear();
    if (const auto found = m_known.find(folder); found != m_known.end()) return found->second;
    const FolderCase decided = FolderCaseOf(folder);
    // An undecided folder is asked again next time: it may be readable then. Many folders in one long session
    // are forgotten at once rather than kept without bound.
    if (decided != FolderCase::Unknown) {
      if (m_known.size() >= kMaxKept) m_known.clear();
      m_known.emplace(folder, decided);
    }
    return decided;
  }

private:
  static constexpr std::size_t kMaxKept = 4096;

  std::mutex m_mutex;
  MountTableWatch m_mounts;
  std::unordered_map<std::string, FolderCase> m_known;
};

}  // namespace

bool MountTableWatch::Changed() {
#ifdef __linux__
  if (m_table < 0) {
    m_table = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    // Without the table to watch, nothing may be kept.
    if (m_table < 0) return true;
  }
  // The kernel marks the table as changed for every reader that polls it (POLLPRI) after a change. Asked once
  // a millisecond at most: a run asks for every file, and a mount takes a program of its own that runs longer.
  const auto now = std::chrono::steady_clock::now();
  if (m_polled && now - m_polledAt < kPollEvery) return false;
  m_polled = true;
  m_polledAt = now;
  pollfd watch{m_table, POLLPRI, 0};
  return poll(&watch, 1, 0) != 0;
#else
  return false;
#endif
}

MountTableWatch::~MountTableWatch() {
  if (m_table >= 0) close(m_table);
}

PathParts SplitPath(const std::string& path) {
  std::string_view trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  if (trimmed == "/") return {"/", ""};
  const std::size_t slash = trimmed.rfind('/');
  if (slash == std::string_view::npos) return {".", std::string(trimmed)};
  return {slash == 0 ? std::string("/") : std::string(trimmed.substr(0, slash)),
          std::string(trimmed.substr(slash + 1))};
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

FolderCase FolderCaseOf(const std::string& folder) {
#ifdef __linux__
  struct statfs info;
  if (statfs(folder.c_str(), &info) != 0) return FolderCase::Unknown;
  switch (static_cast<std::uint32_t>(info.f_type)) {
    case kMsdosMagic:
    case kExfatMagic:
    case kCifsMagic:
    case kSmb2Magic: return FolderCase::Ignores;
    case kFuseMagic:
      switch (FuseKindOf(FuseType(folder))) {
        case FuseKind::IgnoresCase: return FolderCase::Ignores;
        case FuseKind::Ask: return AskTheFolder(folder);
        case FuseKind::TellsApart: return FolderCase::TellsApart;
      }
      return FolderCase::Unknown;
    case kExt4Magic:
    case kF2fsMagic:
    case kTmpfsMagic: return HasCasefoldFlag(folder) ? FolderCase::Ignores : FolderCase::TellsApart;
    default: return FolderCase::TellsApart;
  }
#elif defined(__APPLE__)
  const long sensitive = pathconf(folder.c_str(), _PC_CASE_SENSITIVE);
  if (sensitive < 0) return FolderCase::Unknown;
  return sensitive == 0 ? FolderCase::Ignores : FolderCase::TellsApart;
#else
  (void)folder;
  return FolderCase::TellsApart;
#endif
}

FolderCase CachedFolderCase(const std::string& folder) {
  // One per thread: asked at every lookup, with a look at the mounts each time, one for all the workers of a
  // parallel run would have them wait on one another.
  static thread_local FolderCaseCache cache;
  return cache.Get(folder);
}

bool FolderIgnoresCase(const std::string& folder) { return CachedFolderCase(folder) != FolderCase::TellsApart; }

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
      // The FUSE drivers of these same Windows file systems.
      return FuseKindOf(FuseType(folder)) != FuseKind::TellsApart;
    default: return false;
  }
#else
  (void)folder;
  return false;
#endif
}

bool NamesFoldEqual(const std::string& a, const std::string& b) { return a == b || Folded(a) == Folded(b); }

std::u16string FoldedName(const std::string& name) { return Folded(name); }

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
