// The seam over the operating system's file calls. Core code calls Fs(); tests can substitute it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The outcome of one system call: 0 on success, else the errno (POSIX) or GetLastError (Windows) value.
struct SysResult {
  int error = 0;
  bool ok() const { return error == 0; }
  static SysResult Ok() { return {}; }
};

enum class EntryKind { File, Folder, Other };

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
  // Renames without ever replacing another file. A target that is the same file (case-only change on a
  // case-insensitive file system) is allowed; an empty target or a folder fails.
  virtual SysResult RenameNoReplace(const std::u16string& from, const std::u16string& to) = 0;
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
