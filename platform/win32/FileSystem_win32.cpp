// SPDX-License-Identifier: GPL-3.0-or-later
// The file system on Windows, through the wide calls only and with paths in the \\?\ form inside.
#include "platform/FileSystem.h"

#include "platform/win32/WidePath.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

using win32::ExtendedPath;
using win32::GrowingBuffer;
using win32::TextFromWide;
using win32::UserPath;
using win32::WideFromText;

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

SysResult LastError() {
  const DWORD error = GetLastError();
  return {error == 0 ? static_cast<int>(ERROR_GEN_FAILURE) : static_cast<int>(error)};
}

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

std::optional<DWORD> Attributes(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

class FindHandle {
public:
  explicit FindHandle(HANDLE handle) : m_handle(handle) {}
  ~FindHandle() {
    if (valid()) FindClose(m_handle);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return m_handle; }

private:
  HANDLE m_handle;
};

class FileHandle {
public:
  explicit FileHandle(HANDLE handle) : m_handle(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return m_handle; }
  void Reset(HANDLE handle) {
    Close();
    m_handle = handle;
  }
  bool Close() {
    if (!valid()) return true;
    const bool closed = CloseHandle(m_handle) != 0;
    m_handle = INVALID_HANDLE_VALUE;
    return closed;
  }

private:
  HANDLE m_handle;
};

// The folder of a path and its last component ("\\?\C:\A" and "b.txt" of "\\?\C:\A\b.txt").
std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring NameOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// What tells one file from another: its volume, its index on the volume and how many names it has.
std::optional<BY_HANDLE_FILE_INFORMATION> FileInformation(const std::wstring& path) {
  FileHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION information;
  if (!file.valid() || !GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
  return information;
}

bool NamesEqualIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

FileId IdOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return {information.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

// The first entry matching a path (a name or a pattern); the long name only, fetched in large batches.
HANDLE FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW& data) {
  return FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                          FIND_FIRST_EX_LARGE_FETCH);
}

SysResult WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return LastError();
    if (written == 0) return {static_cast<int>(ERROR_WRITE_FAULT)};
    done += written;
  }
  return SysResult::Ok();
}

class Win32FileSystem : public FileSystem {
public:
  std::optional<std::u16string> EntryName(const std::u16string& path) override {
    const std::wstring extended = ExtendedPath(path);
    if (extended.empty()) return std::nullopt;
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirst(extended, data));
    if (!find.valid()) return std::nullopt;
    return TextFromWide(data.cFileName, wcsnlen(data.cFileName, MAX_PATH));
  }

  std::optional<std::u16string> ShortPath(const std::u16string& path) override {
    const std::wstring extended = ExtendedPath(path);
    if (extended.empty()) return std::nullopt;
    const std::wstring shortPath =
        GrowingBuffer([&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(extended.c_str(), buffer, size); });
    if (shortPath.empty()) return std::nullopt;
    return UserPath(shortPath);
  }

  bool CanOpenForReading(const std::u16string& path) override {
    const std::wstring extended = ExtendedPath(path);
    if (extended.empty()) return false;
    FileHandle file(CreateFileW(extended.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Folders do not open without backup semantics; a device name such as CON opens, but is no file.
    return file.valid() && GetFileType(file.get()) == FILE_TYPE_DISK;
  }

  SysResult RenameNoReplace(const std::u16string& from, const std::u16string& to) override {
    const std::wstring source = ExtendedPath(from);
    const std::wstring target = ExtendedPath(to);
    if (source.empty() || target.empty()) return {static_cast<int>(ERROR_INVALID_NAME)};
    // Any existing target is refused, the source's own entry in other letter case too: the caller renames a
    // case-only change through a free name, and a rename between two links of one file, which can do nothing
    // and still report success (Wine does), never happens.
    if (Attributes(target)) return {static_cast<int>(ERROR_ALREADY_EXISTS)};
    // Without MOVEFILE_REPLACE_EXISTING the system refuses an existing target; without MOVEFILE_COPY_ALLOWED
    // nothing is copied across volumes.
    if (!MoveFileExW(source.c_str(), target.c_str(), 0)) return LastError();
    return SysResult::Ok();
  }

  std::optional<EntryInfo> Lookup(const std::u16string& path) override {
    const std::wstring extended = ExtendedPath(path);
    if (extended.empty()) return std::nullopt;
    const auto information = FileInformation(extended);
    if (!information) return std::nullopt;
    const DWORD attributes = information->dwFileAttributes;
    const EntryKind kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder
                           : (attributes & FILE_ATTRIBUTE_DEVICE)  ? EntryKind::Other
                                                                   : EntryKind::File;
    return EntryInfo{kind, IdOf(*information), information->nNumberOfLinks,
                     (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0};
  }

  // Windows folders ignore letter case: two spellings of one name in one folder are one entry when they reach
  // one file, and so are a long name and its short alias of a file with one name; two links of one file under
  // other names are two.
  bool SameEntry(const std::u16string& path, const std::u16string& other) override {
    const std::wstring a = ExtendedPath(path);
    const std::wstring b = ExtendedPath(other);
    if (a.empty() || b.empty() || !NamesEqualIgnoringCase(FolderOf(a), FolderOf(b))) return false;
    const auto first = FileInformation(a);
    const auto second = FileInformation(b);
    if (!first || !second || !(IdOf(*first) == IdOf(*second))) return false;
    return first->nNumberOfLinks <= 1 || NamesEqualIgnoringCase(NameOf(a), NameOf(b));
  }

  bool NameFits(const std::u16string&, const std::u16string& name) override { return name.size() <= 255; }

  bool OrdinaryFileExists(const std::u16string& path) override {
    const auto attributes = Attributes(ExtendedPath(path));
    return attributes && (*attributes & (FILE_ATTRIBUTE_DIRECTORY | kHiddenOrSystem)) == 0;
  }

  SysResult WriteFileAtomic(const std::u16string& path, const std::string& bytes) override {
    const std::wstring target = ExtendedPath(path);
    if (target.empty() || NameOf(target).empty()) return {static_cast<int>(ERROR_INVALID_NAME)};
    // Only an ordinary file is replaced: a hidden or system file was never offered for overwriting, and
    // Windows itself refuses to create a file over one of those or over a read-only file.
    if (const auto attributes = Attributes(target)) {
      if (*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | kHiddenOrSystem))
        return {static_cast<int>(ERROR_ACCESS_DENIED)};
    }
    // A short temporary name in the same folder: the rename onto the target then stays on one volume, and a
    // target name near the length limit still leaves room for it.
    const std::wstring folder = FolderOf(target);
    std::wstring temporary;
    FileHandle file(INVALID_HANDLE_VALUE);
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
      temporary =
          folder + L"\\~mv2-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(NextNumber()) + L".tmp";
      file.Reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file.valid() && GetLastError() != ERROR_FILE_EXISTS) return LastError();
    }
    if (!file.valid()) return {static_cast<int>(ERROR_FILE_EXISTS)};
    SysResult result = WriteAll(file.get(), bytes);
    if (result.ok() && !FlushFileBuffers(file.get())) result = LastError();
    if (!file.Close() && result.ok()) result = LastError();
    if (result.ok() &&
        !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      result = LastError();
    if (!result.ok()) DeleteFileW(temporary.c_str());
    return result;
  }

  std::optional<std::vector<DirEntry>> ListFolder(const std::u16string& path) override {
    std::wstring folder = ExtendedPath(path);
    const auto attributes = Attributes(folder);
    if (!attributes || !(*attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    if (folder.back() != L'\\') folder += L'\\';
    std::vector<DirEntry> entries;
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirst(folder + L"*", data));
    if (!find.valid()) {
      // A drive root has no "." entry: an empty one finds nothing at all.
      if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
      return std::nullopt;
    }
    do {
      if (IsDotOrDotDot(data.cFileName)) continue;
      DirEntry entry;
      entry.name = TextFromWide(data.cFileName, wcsnlen(data.cFileName, MAX_PATH));
      entry.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder
                   : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)  ? EntryKind::Other
                                                                      : EntryKind::File;
      entry.hidden = (data.dwFileAttributes & kHiddenOrSystem) != 0;
      entries.push_back(std::move(entry));
    } while (FindNextFileW(find.get(), &data));
    if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
    return entries;
  }

  bool IsFolder(const std::u16string& path) override {
    const auto attributes = Attributes(ExtendedPath(path));
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  std::u16string TempDir() override {
    const std::wstring folder = GrowingBuffer([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
    return UserPath(folder);
  }

  std::optional<std::uint64_t> FreeBytes(const std::u16string& path) override {
    const std::wstring extended = ExtendedPath(path);
    if (extended.empty()) return std::nullopt;
    // The volume's root works for any path on it, also for a file or a name that does not exist yet.
    std::wstring root(std::max<std::size_t>(extended.size(), MAX_PATH) + 1, L'\0');
    if (!GetVolumePathNameW(extended.c_str(), root.data(), static_cast<DWORD>(root.size()))) return std::nullopt;
    root.resize(wcslen(root.c_str()));
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(root.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
  }

  std::u16string CurrentDir() override {
    const std::wstring folder =
        GrowingBuffer([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
    return UserPath(folder);
  }

  SysResult SetCurrentDir(const std::u16string& path) override {
    const std::wstring extended = ExtendedPath(path);
    if (extended.empty()) return {static_cast<int>(ERROR_INVALID_NAME)};
    // The current folder keeps the ordinary form while it fits, so that relative paths resolve as usual.
    const std::wstring plain = WideFromText(UserPath(extended));
    const std::wstring& folder = plain.size() < MAX_PATH - 1 ? plain : extended;
    if (!SetCurrentDirectoryW(folder.c_str())) return LastError();
    return SysResult::Ok();
  }

private:
  static unsigned long NextNumber() {
    static std::atomic<unsigned long> counter{GetTickCount()};
    return ++counter;
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static Win32FileSystem fileSystem;
  return fileSystem;
}

}  // namespace platform
