// SPDX-License-Identifier: GPL-3.0-or-later
// The seam over the operating system's file calls. Core code calls Fs(); tests can substitute it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The outcome of one system call: 0 on success, else the errno (POSIX) or GetLastError (Windows) value.
struct [[nodiscard]] SysResult {
  int error = 0;
  bool ok() const { return error == 0; }
  static SysResult Ok() { return {}; }
};

enum class EntryKind { File, Folder, Other };

// What tells one file from another on the system: device and inode (POSIX), volume serial and file index
// (Windows). Two paths with one identity reach the same file, whatever their spelling.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileId&) const = default;
};

// One lookup of a path: what it is and which file. POSIX: lstat, so a symbolic link is itself.
struct EntryInfo {
  EntryKind kind = EntryKind::Other;
  FileId id;
  std::uint32_t links = 1;    // the directory entries (hard links) of the file; one identity is one entry only at 1
  bool reparsePoint = false;  // Windows: a symbolic link, junction or mount point (POSIX: such a link is Other)
  // The file's birth time in nanoseconds (Linux statx), 0 where not known: an inode number freed is given to
  // the next file made, and the birth time tells the two apart.
  std::uint64_t born = 0;
};

// All that a run asks of one named entry before it plans it.
struct EntryLook {
  EntryInfo info;
  std::u16string storedName;  // the last component as EntryName gives it
  bool readable = false;      // CanOpenForReading
};

// Whether this process may rename an entry of its folder, as far as the folder and the file's owner decide.
enum class RenameAccess {
  Allowed,
  FolderReadOnly,  // a read-only mount, or no write or search permission on the folder
  OtherUsersFile,  // a sticky folder (such as /tmp), where only the file's and the folder's owners may rename it
};

struct DirEntry {
  std::u16string name;
  EntryKind kind = EntryKind::Other;
  bool hidden = false;  // POSIX: the name starts with "."; Windows: hidden or system attribute
};

class FileSystem {
public:
  virtual ~FileSystem() = default;

  // The last component of an absolute path as the directory stores it (stored letter case, long form), or
  // nothing when it does not exist. Windows: FindFirstFileW (wildcards give the first match).
  virtual std::optional<std::u16string> EntryName(const std::u16string& path) = 0;
  // The short form of an existing path (Windows GetShortPathNameW; POSIX where the file system keeps one).
  virtual std::optional<std::u16string> ShortPath(const std::u16string& path) = 0;
  // True when the path names a file (not a folder) that can be opened for reading; the handle is always closed.
  virtual bool CanOpenForReading(const std::u16string& path) = 0;
  // Renames without ever replacing anything: an existing target fails with the system's "exists" error, also
  // where it is the source's own entry found through another spelling (a case-only change on a
  // case-insensitive folder; on Windows every case-only change), which the caller then renames through a free
  // name. An empty target or a folder fails.
  virtual SysResult RenameNoReplace(const std::u16string& from, const std::u16string& to) = 0;
  // One lookup of the path itself (a symbolic link is not followed); nothing when it does not exist.
  virtual std::optional<EntryInfo> Lookup(const std::u16string& path) = 0;
  // EntryName, Lookup and CanOpenForReading of one path at once; nothing when it does not exist. POSIX: one
  // statx that does not follow a symbolic link, relative to the folder kept open while the lookups stay in it,
  // and the read permission; only a symbolic link takes a second look, at what it points to.
  virtual std::optional<EntryLook> LookAt(const std::u16string& path) {
    std::optional<std::u16string> name = EntryName(path);
    if (!name) return std::nullopt;
    const std::optional<EntryInfo> info = Lookup(path);
    if (!info) return std::nullopt;
    return EntryLook{*info, std::move(*name), info->kind != EntryKind::Folder && CanOpenForReading(path)};
  }
  // The folder this thread's lookups hold open (POSIX), for the thread that renames their files after them: there
  // each rename in it goes relative to it as on the thread that looked, after the same check that it is still at
  // its path. Nothing where no folder is held.
  using FolderHold = std::shared_ptr<const void>;
  virtual FolderHold FolderHeldHere() { return nullptr; }
  virtual void HoldFolderHere(const FolderHold& folder) { (void)folder; }
  virtual std::optional<FileId> Identity(const std::u16string& path) {
    const auto entry = Lookup(path);
    if (!entry) return std::nullopt;
    return entry->id;
  }
  // True when both paths reach one directory entry: the same folder and names that the folder takes for one
  // (a case-only change where case is not told apart). Two hard links of one file are two entries.
  virtual bool SameEntry(const std::u16string& path, const std::u16string& other) = 0;
  // Whether the file at path may be renamed in its folder; decided once per folder for a run's files one after
  // another. Allowed where the system does not say (Windows: its refusal comes with the rename).
  virtual RenameAccess RenameAccessOf(const std::u16string& path) {
    (void)path;
    return RenameAccess::Allowed;
  }
  // True when the folder's file system can store a name of that length (POSIX: bytes against pathconf's
  // NAME_MAX, but UTF-16 units, 255 at most, on NTFS, exFAT, FAT and SMB; Windows: 255 UTF-16 units).
  virtual bool NameFits(const std::u16string& folder, const std::u16string& name) = 0;
  // True when a file of that name exists that writing the log would replace, so the user must be asked first.
  // Windows: an ordinary file (hidden and system files are refused by WriteFileAtomic instead). POSIX: any
  // regular file, dot files included.
  virtual bool OrdinaryFileExists(const std::u16string& path) = 0;
  // Writes the whole file or leaves an existing one as it was (temporary file in the same folder, then rename).
  virtual SysResult WriteFileAtomic(const std::u16string& path, const std::string& bytes) = 0;
  // The entries of a folder (without "." and ".."), in no particular order.
  virtual std::optional<std::vector<DirEntry>> ListFolder(const std::u16string& path) = 0;
  virtual bool IsFolder(const std::u16string& path) = 0;
  // Windows GetTempPathW; POSIX $TMPDIR, else the system's default. Ends with a separator.
  virtual std::u16string TempDir() = 0;
  // Free bytes on the volume holding the path.
  virtual std::optional<std::uint64_t> FreeBytes(const std::u16string& path) = 0;
  virtual std::u16string CurrentDir() = 0;
  virtual SysResult SetCurrentDir(const std::u16string& path) = 0;
};

// The file system the program uses: the real one unless a test put another in its place.
FileSystem& Fs();
FileSystem& RealFileSystem();

// Puts another file system in place of the current one for its lifetime (tests, fault injection).
class ScopedFileSystem {
public:
  explicit ScopedFileSystem(FileSystem& replacement);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

private:
  FileSystem* m_previous;
};

}  // namespace platform
