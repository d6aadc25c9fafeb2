// SPDX-License-Identifier: GPL-3.0-or-later
// The file system of POSIX systems behind platform::FileSystem: names are bytes, errors are errno values.
#include "platform/FileSystem.h"

#include "platform/Text.h"
#include "platform/Utf8.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/FolderCase.h"
#include "platform/posix/RenameNoReplace.h"
#include "platform/posix/StoredSpelling.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#ifdef __linux__
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#endif

namespace platform {

namespace {

// The path as bytes for the system; false when it holds a NUL, which no system call could pass on whole.
bool ToNative(const std::u16string& path, std::string& native) {
  native = NativeFromText(path);
  return native.find('\0') == std::string::npos;
}

#ifdef __linux__
constexpr long kMsdosMagic = 0x4d44;

// The short name the Linux FAT driver keeps for the entry: it lists each entry's short and long names.
std::optional<std::string> VfatShortName(const std::string& folder, const std::string& name) {
  struct statfs info;
  if (statfs(folder.c_str(), &info) != 0 || info.f_type != kMsdosMagic) return std::nullopt;
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct __fat_dirent entries[2];
  std::optional<std::string> exact, byCase;
  while (!exact && ioctl(fd, VFAT_IOCTL_READDIR_BOTH, entries) > 0) {
    const std::string shortName(entries[0].d_name, strnlen(entries[0].d_name, sizeof entries[0].d_name));
    const std::string longName =
        entries[1].d_reclen == 0 ? shortName
                                 : std::string(entries[1].d_name, strnlen(entries[1].d_name, sizeof entries[1].d_name));
    if (longName == name || shortName == name) {
      exact = shortName;
    } else if (!byCase && (posix::NamesFoldEqual(longName, name) || posix::NamesFoldEqual(shortName, name))) {
      byCase = shortName;
    }
  }
  close(fd);
  return exact ? exact : byCase;
}

// The NTFS driver ntfs-3g shows the DOS name of an entry, where it has one apart from its long name, as an
// extended attribute.
std::optional<std::string> NtfsDosName(const std::string& path) {
  char buffer[256];
  const ssize_t size = getxattr(path.c_str(), "system.ntfs_dos_name", buffer, sizeof buffer);
  if (size <= 0) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(size));
}
#endif

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

bool IsHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

class PosixFileSystem : public FileSystem {
public:
  std::optional<std::u16string> EntryName(const std::u16string& path) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return std::nullopt;
    struct stat entry;
    if (lstat(native.c_str(), &entry) != 0) return std::nullopt;
    const posix::PathParts parts = posix::SplitPath(native);
    if (parts.name.empty()) return u"/";
    // POSIX names are literal (no wildcards), so an existing entry is its own spelling, except where the file
    // system found it regardless of letter case; only there is the folder read.
    if (parts.name == "." || parts.name == ".." || !posix::FolderIgnoresCase(parts.folder)) {
      return TextFromNative(parts.name);
    }
    const std::optional<std::string> stored = posix::StoredSpelling(parts.folder, parts.name, entry);
    if (!stored) return std::nullopt;
    return TextFromNative(*stored);
  }

  std::optional<std::u16string> ShortPath(const std::u16string& path) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return std::nullopt;
    struct stat entry;
    if (lstat(native.c_str(), &entry) != 0) return std::nullopt;
    const posix::PathParts parts = posix::SplitPath(native);
    if (parts.name.empty()) return std::nullopt;
    std::optional<std::string> shortName;
#ifdef __linux__
    shortName = NtfsDosName(native);
    if (!shortName) shortName = VfatShortName(parts.folder, parts.name);
#endif
    if (!shortName) return std::nullopt;
    return TextFromNative(posix::JoinPath(parts.folder, *shortName));
  }

  bool CanOpenForReading(const std::u16string& path) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return false;
    // Only a regular file counts, and it is never opened: opening a device or a FIFO can have effects of its own.
    // The effective user's read permission (ACLs included) is what an open would have checked.
    struct stat st;
    if (stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return faccessat(AT_FDCWD, native.c_str(), R_OK, AT_EACCESS) == 0;
  }

  SysResult RenameNoReplace(const std::u16string& from, const std::u16string& to) override {
    // Two names of the folder held open, told by their text: only the names are converted for the rename, the
    // whole paths only where it does not settle it.
    std::u16string_view fromFolder, fromName, toFolder, toName;
    if (SplitText(from, fromFolder, fromName) && SplitText(to, toFolder, toName) && fromFolder == toFolder) {
      if (const std::shared_ptr<const OpenFolder> folder = HeldFolderOfText(fromFolder)) {
        const SysResult moved =
            posix::RenameNoReplaceInFolder(folder->fd, EncodeUtf8(fromName), EncodeUtf8(toName), [&from, &to] {
              return std::pair{NativeFromText(from), NativeFromText(to)};
            });
        if (moved.error != ENOENT) {
          if (moved.ok() && posix::SpellingsKept()) posix::NoteRenamed(NativeFromText(from), NativeFromText(to));
          return moved;
        }
        // The folder held may have left its path since: the path as it is now decides.
        const std::string nativeFrom = NativeFromText(from), nativeTo = NativeFromText(to);
        const SysResult result = posix::RenameNoReplaceNative(nativeFrom, nativeTo);
        if (result.ok()) posix::NoteRenamed(nativeFrom, nativeTo);
        return result;
      }
    }
    std::string nativeFrom, nativeTo;
    if (!ToNative(from, nativeFrom) || !ToNative(to, nativeTo)) return {EINVAL};
    // Within the folder that the lookups of a run hold open, relative to it.
    const posix::PathParts fromParts = posix::SplitPath(nativeFrom);
    const posix::PathParts toParts = posix::SplitPath(nativeTo);
    // An empty path has no last character to ask about: it goes the full-path way, which refuses it.
    if (!nativeFrom.empty() && !nativeTo.empty() && nativeFrom.back() != '/' && nativeTo.back() != '/' &&
        fromParts.folder == toParts.folder) {
      if (const std::shared_ptr<const OpenFolder> folder = HeldFolder(fromParts.folder)) {
        const SysResult moved =
            posix::RenameNoReplaceInFolder(folder->fd, fromParts.name, toParts.name, nativeFrom, nativeTo);
        // The folder held may have left its path since: the path as it is now decides.
        if (moved.error != ENOENT) {
          if (moved.ok()) posix::NoteRenamed(nativeFrom, nativeTo);
          return moved;
        }
      }
    }
    const SysResult result = posix::RenameNoReplaceNative(nativeFrom, nativeTo);
    if (result.ok()) posix::NoteRenamed(nativeFrom, nativeTo);
    return result;
  }

  std::optional<EntryLook> LookAt(const std::u16string& path) override {
#if defined(__linux__) && defined(STATX_BTIME)
    std::string native;
    if (!ToNative(path, native) || native.empty()) return std::nullopt;
    const posix::PathParts parts = posix::SplitPath(native);
    // A trailing separator, the root, "." and "..": the ways of the path calls, whose answers differ there.
    if (native.back() == '/' || parts.name.empty() || parts.name == "." || parts.name == "..") {
      return FileSystem::LookAt(path);
    }
    const char* name = parts.name.c_str();
    std::shared_ptr<const OpenFolder> folder = FolderOf(parts.folder, false);
    struct statx sx;
    int looked = folder ? statx(folder->fd, name, AT_SYMLINK_NOFOLLOW, kLookMask, &sx) : -1;
    // The folder kept open may have gone from its path since: once more, through the path as it is now.
    if (looked != 0 && folder && errno == ENOENT) {
      folder = FolderOf(parts.folder, true);
      looked = folder ? statx(folder->fd, name, AT_SYMLINK_NOFOLLOW, kLookMask, &sx) : -1;
    }
    if (!folder) return FileSystem::LookAt(path);
    if (looked != 0) return errno == ENOSYS ? FileSystem::LookAt(path) : std::nullopt;

    EntryLook look;
    look.info = EntryInfo{KindOf(sx.stx_mode),
                          FileId{static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino},
                          sx.stx_nlink, 0};
    if (sx.stx_mask & STATX_BTIME) {
      look.info.born = static_cast<std::uint64_t>(sx.stx_btime.tv_sec) * 1000000000u + sx.stx_btime.tv_nsec;
    }
    if (!posix::FolderIgnoresCase(parts.folder)) {
      look.storedName = TextFromNative(parts.name);
    } else {
      struct stat entry;
      if (fstatat(folder->fd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
      look.storedName = TextFromNative(posix::StoredSpelling(parts.folder, parts.name, entry).value_or(parts.name));
    }
    // As CanOpenForReading: a regular file, a symbolic link only when it reaches one.
    bool regular = S_ISREG(sx.stx_mode);
    if (S_ISLNK(sx.stx_mode)) {
      struct stat target;
      regular = fstatat(folder->fd, name, &target, 0) == 0 && S_ISREG(target.st_mode);
    }
    look.readable = regular && faccessat(folder->fd, name, R_OK, AT_EACCESS) == 0;
    return look;
#else
    return FileSystem::LookAt(path);
#endif
  }

  // A folder held open (O_PATH) for the lookups made in it; closed once the last of them lets it go.
  struct OpenFolder {
    int fd;
    dev_t device = 0;
    ino_t inode = 0;
    explicit OpenFolder(int descriptor) : fd(descriptor) {
      struct stat st;
      if (fstat(fd, &st) == 0) {
        device = st.st_dev;
        inode = st.st_ino;
      }
    }
    // True while the path still names this folder: one moved away, with another made at its path, is not.
    bool At(const std::string& path) const {
#if defined(__linux__) && defined(STATX_BTIME)
      // Which folder the path leads to is the walk's answer, not the folder's attributes: without asking for them
      // anew, a file system far off (FUSE, NFS) is not asked at every rename in the folder, which has made the
      // attributes it kept stale.
      struct statx sx;
      if (statx(AT_FDCWD, path.c_str(), AT_STATX_DONT_SYNC, STATX_INO, &sx) == 0) {
        return makedev(sx.stx_dev_major, sx.stx_dev_minor) == device && sx.stx_ino == inode;
      }
      if (errno != ENOSYS) return false;
#endif
      struct stat st;
      return stat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
    }
    ~OpenFolder() { close(fd); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
  };

  // The folder that LookAt holds open, when it is that one and still at its path; nothing otherwise (nothing is
  // opened for it). The renames of a batch come after its lookups: a folder moved away since keeps its files, and
  // a rename there would act on a file the path no longer names, while the journal records the path.
  std::shared_ptr<const OpenFolder> HeldFolder(const std::string& folder) {
    HeldOpen& held = Held();
    if (held.folder && held.path == folder) return StillAtPath(held);
    return nullptr;
  }

  // The same for the folder's path as text.
  std::shared_ptr<const OpenFolder> HeldFolderOfText(std::u16string_view folder) {
    HeldOpen& held = Held();
    if (held.folder && held.text == folder) return StillAtPath(held);
    return nullptr;
  }

  FolderHold FolderHeldHere() override {
    const HeldOpen& held = Held();
    if (!held.folder) return nullptr;
    return std::make_shared<const HeldOpen>(held);
  }

  void HoldFolderHere(const FolderHold& folder) override {
    if (!folder) return;
    const HeldOpen& given = *static_cast<const HeldOpen*>(folder.get());
    HeldOpen& held = Held();
    if (held.folder != given.folder) held = given;
  }

  // Folder and name of a path as SplitPath gives them for its native form, where that is a folder and a name
  // after it (no separator at the end, no NUL in the name); false for any other path.
  static bool SplitText(const std::u16string& path, std::u16string_view& folder, std::u16string_view& name) {
    const std::size_t slash = path.rfind(u'/');
    if (slash == std::u16string::npos || slash + 1 == path.size()) return false;
    const std::u16string_view whole(path);
    name = whole.substr(slash + 1);
    if (name.find(u'\0') != std::u16string_view::npos) return false;
    folder = slash == 0 ? whole.substr(0, 1) : whole.substr(0, slash);
    return true;
  }

  // The folder of the lookup before while the lookups stay in it; `again` opens it anew through its path.
  std::shared_ptr<const OpenFolder> FolderOf(const std::string& folder, bool again) {
    HeldOpen& held = Held();
    // The folder held is asked once per lookup whether its path still leads to it, else the lookup and the
    // rename after it would act on a folder moved away, while the journal names the path.
    if (!again && held.folder && held.path == folder && held.folder->At(folder)) return held.folder;
    held.folder.reset();
    const int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    held.folder = std::make_shared<const OpenFolder>(fd);
    held.path = folder;
    held.text = TextFromNative(folder);
    return held.folder;
  }

  // One folder held open per thread: the workers of a parallel run each stay in folders of their own, and one
  // slot for all of them would be opened anew at every lookup.
  struct HeldOpen {
    std::shared_ptr<const OpenFolder> folder;  // the folder of the thread's last LookAt, open
    std::string path;
    std::u16string text;  // path as text
  };
  static HeldOpen& Held() {
    static thread_local HeldOpen held;
    return held;
  }
  static std::shared_ptr<const OpenFolder> StillAtPath(HeldOpen& held) {
    if (held.folder->At(held.path)) return held.folder;
    held.folder.reset();
    return nullptr;
  }

#ifdef STATX_BTIME
  static constexpr unsigned kLookMask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_NLINK | STATX_BTIME;
#endif

  std::optional<EntryInfo> Lookup(const std::u16string& path) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return std::nullopt;
#if defined(__linux__) && defined(STATX_BTIME)
    // With the birth time, so that a plan's lookup is the identity its rename records and the mover need not
    // look again.
    struct statx sx;
    if (statx(AT_FDCWD, native.c_str(), AT_SYMLINK_NOFOLLOW, kLookMask, &sx) == 0) {
      EntryInfo info{KindOf(sx.stx_mode),
                     FileId{static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino},
                     sx.stx_nlink, false, 0};
      if (sx.stx_mask & STATX_BTIME) {
        info.born = static_cast<std::uint64_t>(sx.stx_btime.tv_sec) * 1000000000u + sx.stx_btime.tv_nsec;
      }
      return info;
    }
    if (errno != ENOSYS) return std::nullopt;
#endif
    struct stat st;
    if (lstat(native.c_str(), &st) != 0) return std::nullopt;
    return EntryInfo{KindOf(st.st_mode),
                     FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                     static_cast<std::uint32_t>(st.st_nlink)};
  }

  bool SameEntry(const std::u16string& path, const std::u16string& other) override {
    std::string nativePath, nativeOther;
    if (!ToNative(path, nativePath) || !ToNative(other, nativeOther)) return false;
    return posix::SameEntryNative(nativePath, nativeOther);
  }

  RenameAccess RenameAccessOf(const std::u16string& path) override {
    // The folder asked about a moment ago, told by its text: its answer stands without converting the path,
    // except in a sticky folder, where the file's owner decides.
    std::u16string_view folderText, name;
    FolderAccess kept;
    if (SplitText(path, folderText, name) && KeptAccess(folderText, kept) && !kept.sticky) {
      return kept.writable ? RenameAccess::Allowed : RenameAccess::FolderReadOnly;
    }
    std::string native;
    if (!ToNative(path, native) || native.empty()) return RenameAccess::Allowed;
    const posix::PathParts parts = posix::SplitPath(native);
    const FolderAccess folder = AccessOf(parts.folder);
    if (!folder.writable) return RenameAccess::FolderReadOnly;
    // In a sticky folder the file's owner decides, file by file; root may rename any.
    if (!folder.sticky) return RenameAccess::Allowed;
    const uid_t me = geteuid();
    struct stat st;
    if (me == 0 || me == folder.owner || lstat(native.c_str(), &st) != 0 || st.st_uid == me) {
      return RenameAccess::Allowed;
    }
    return RenameAccess::OtherUsersFile;
  }

  struct FolderAccess {
    bool writable = true;
    bool sticky = false;
    uid_t owner = 0;
  };

  // The answer kept for the folder of that text while it holds (as AccessOf keeps it); false when it must be asked.
  bool KeptAccess(std::u16string_view folder, FolderAccess& access) {
    AccessMemo& memo = Access();
    if (memo.mounts.Changed()) {
      // The change is told once: the next AccessOf must not find the answer kept.
      memo.folder.clear();
      memo.folderText.clear();
      return false;
    }
    if (memo.folderText.empty() || folder != memo.folderText ||
        std::chrono::steady_clock::now() - memo.askedAt >= std::chrono::seconds(2)) {
      return false;
    }
    access = memo.access;
    return true;
  }

  // Asked once for the folder of a run's files one after another: kept for the last folder while the mounts stay
  // and for two seconds at most, since a change of its permissions shows nowhere cheaper than in asking again.
  // Per thread, as the folder held open is.
  struct AccessMemo {
    posix::MountTableWatch mounts;
    std::string folder;
    std::u16string folderText;  // folder as text
    std::chrono::steady_clock::time_point askedAt;
    FolderAccess access;
  };
  static AccessMemo& Access() {
    static thread_local AccessMemo memo;
    return memo;
  }
  FolderAccess AccessOf(const std::string& folder) {
    AccessMemo& memo = Access();
    const auto now = std::chrono::steady_clock::now();
    if (memo.mounts.Changed() || folder != memo.folder || now - memo.askedAt >= std::chrono::seconds(2)) {
      FolderAccess access;
      // The effective user's write and search permission, with ACLs, a read-only mount (EROFS) and an immutable
      // folder (EPERM) refused alike; a folder gone leaves the decision to the rename.
      const bool refused = faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 && errno != ENOENT;
      access.writable = !refused;
      struct stat st;
      if (stat(folder.c_str(), &st) == 0) {
        access.sticky = (st.st_mode & S_ISVTX) != 0;
        access.owner = st.st_uid;
      }
      memo.access = access;
      memo.folder = folder;
      memo.folderText = TextFromNative(folder);
      memo.askedAt = now;
    }
    return memo.access;
  }

  bool NameFits(const std::u16string& folder, const std::u16string& name) override {
    NameLimit limit;
    if (!KeptNameMax(folder, limit)) {
      std::string nativeFolder;
      if (!ToNative(folder, nativeFolder)) return false;
      limit = NameMax(nativeFolder.empty() ? std::string("/") : nativeFolder, folder);
    }
    return (limit.utf16Units ? name.size() : Utf8Length(name)) <= limit.length;
  }

  // How long a name the folder takes: bytes, or UTF-16 units where the file system stores names so (NTFS,
  // exFAT, FAT long names, SMB), whose limit of 255 the byte count pathconf gives there would miss.
  struct NameLimit {
    std::size_t length = NAME_MAX;
    bool utf16Units = false;
  };

  // pathconf per folder, kept while the run stays in one folder; 255 where the system does not say.
  NameLimit NameMax(const std::string& folder, const std::u16string& folderText) {
    NameMemo& memo = NameMaxMemo();
    if (folder != memo.folder) {
      errno = 0;
      const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
      memo.limit.length = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
      memo.limit.utf16Units = posix::FolderCountsUtf16Units(folder);
      if (memo.limit.utf16Units) memo.limit.length = std::min<std::size_t>(memo.limit.length, kUtf16NameMax);
      memo.folder = folder;
      memo.folderText = folderText;
    }
    return memo.limit;
  }
  static constexpr std::size_t kUtf16NameMax = 255;
  // The limit of the folder asked about before, told by its text.
  bool KeptNameMax(const std::u16string& folder, NameLimit& limit) {
    const NameMemo& memo = NameMaxMemo();
    if (memo.folder.empty() || folder != memo.folderText) return false;
    limit = memo.limit;
    return true;
  }
  // Per thread, as the folder held open is.
  struct NameMemo {
    std::string folder;
    std::u16string folderText;  // the text folder was asked by
    NameLimit limit;
  };
  static NameMemo& NameMaxMemo() {
    static thread_local NameMemo memo;
    return memo;
  }

  bool OrdinaryFileExists(const std::u16string& path) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return false;
    // A leading dot hides a name only by convention and does not keep the log writer from replacing the
    // file, so such a file counts too: the user is asked before it is overwritten.
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  SysResult WriteFileAtomic(const std::u16string& path, const std::string& bytes) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return {EINVAL};
    return {posix::WriteFileAtomically(native, bytes)};
  }

  std::optional<std::vector<DirEntry>> ListFolder(const std::u16string& path) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return std::nullopt;
    DIR* dir = opendir(native.c_str());
    if (!dir) return std::nullopt;
    std::vector<DirEntry> entries;
    while (const dirent* item = readdir(dir)) {
      const std::string name = item->d_name;
      if (name == "." || name == "..") continue;
      DirEntry entry;
      entry.name = TextFromNative(name);
      entry.hidden = IsHiddenName(name);
      if (item->d_type == DT_REG) {
        entry.kind = EntryKind::File;
      } else if (item->d_type == DT_DIR) {
        entry.kind = EntryKind::Folder;
      } else if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
        // A symbolic link counts as what it points to (as a file manager shows it); a dangling one is Other.
        struct stat st;
        entry.kind = fstatat(dirfd(dir), item->d_name, &st, 0) == 0 ? KindOf(st.st_mode) : EntryKind::Other;
      }
      entries.push_back(std::move(entry));
    }
    closedir(dir);
    return entries;
  }

  bool IsFolder(const std::u16string& path) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return false;
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  std::u16string TempDir() override {
    std::string folder = "/tmp";
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) {
      struct stat st;
      if (stat(tmpdir, &st) == 0 && S_ISDIR(st.st_mode)) folder = tmpdir;
    }
    if (folder.back() != '/') folder += '/';
    return TextFromNative(folder);
  }

  std::optional<std::uint64_t> FreeBytes(const std::u16string& path) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return std::nullopt;
    struct statvfs info;
    if (statvfs(native.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
  }

  std::u16string CurrentDir() override {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
      if (getcwd(buffer.data(), buffer.size())) return TextFromNative(buffer.c_str());
      if (errno != ERANGE) return {};
      buffer.resize(buffer.size() * 2);
    }
  }

  SysResult SetCurrentDir(const std::u16string& path) override {
    std::string native;
    if (!ToNative(path, native) || native.empty()) return {ENOENT};
    if (chdir(native.c_str()) != 0) return {errno};
    return SysResult::Ok();
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem fileSystem;
  return fileSystem;
}

}  // namespace platform
