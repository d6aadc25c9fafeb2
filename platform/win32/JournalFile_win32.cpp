// SPDX-License-Identifier: GPL-3.0-or-later
// The run journals' files on Windows: LockFileEx for the lock, FlushFileBuffers for durability.
#include "platform/JournalFile.h"

#include "platform/JournalFileHook.h"
#include "platform/win32/WidePath.h"

#include <windows.h>

#include <aclapi.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

using win32::ExtendedPath;
using win32::GrowingBuffer;
using win32::TextFromWide;

// Call this right after the failing call, since a later system call such as CloseHandle can
// overwrite the code. A last error of 0 becomes ERROR_GEN_FAILURE, so a failure always carries a
// nonzero code.
SysResult LastError() {
  const DWORD error = GetLastError();
  return {error == 0 ? static_cast<int>(ERROR_GEN_FAILURE) : static_cast<int>(error)};
}

// The lock covers one byte far beyond any journal's data: Windows locks are mandatory, and a lock on the data
// would keep other copies from reading the journal.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

// Tries for the exclusive lock without waiting: if another handle holds it, the call returns false
// at once. The lock belongs to the handle and ends when that is closed, so nothing here unlocks it
// explicitly.
bool Lock(HANDLE handle) {
  OVERLAPPED where{};
  where.OffsetHigh = kLockOffsetHigh;
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where) != 0;
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// True when the file of the handle is on its way out: removed while open (its name gone, or going as the last
// handle closes).
bool Removed(HANDLE handle) {
  FILE_STANDARD_INFO info{};
  return GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info) && info.DeletePending;
}

}  // namespace

// Empty when LOCALAPPDATA gives no value; MakeJournalFolder turns that into ERROR_PATH_NOT_FOUND.
// The folder is only named here, not created.
std::u16string JournalFolder() {
  const std::wstring local = GrowingBuffer(
      [](wchar_t* buffer, unsigned long size) { return GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, size); });
  if (local.empty()) return {};
  std::u16string folder = TextFromWide(local);
  if (folder.back() != u'\\') folder += u'\\';
  return folder + u"Pelkora's Soft\\Morvane2";
}

SysResult MakeJournalFolder(const std::u16string& folder) {
  if (folder.empty()) return {static_cast<int>(ERROR_PATH_NOT_FOUND)};
  // Each component from the drive on; the ones that exist already are passed over.
  for (std::size_t slash = folder.find(u'\\', 3);; slash = folder.find(u'\\', slash + 1)) {
    // The search starts at index 3 to step over the root's backslash. For C:\A\B it finds index 4
    // and makes C:\A, then finds no more and makes the whole path as the last round.
    const std::u16string part = slash == std::u16string::npos ? folder : folder.substr(0, slash);
    if (!CreateDirectoryW(ExtendedPath(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return LastError();
    if (slash == std::u16string::npos) break;
  }
  // ERROR_ALREADY_EXISTS is also what a plain file of that name gives, so the loop can end without
  // a folder being there. This check tells the two apart.
  const DWORD attributes = GetFileAttributesW(ExtendedPath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return {static_cast<int>(ERROR_DIRECTORY)};
  return SysResult::Ok();
}

std::unique_ptr<JournalFile> JournalFile::Create(const std::u16string& path, SysResult& result) {
  // The folder under LOCALAPPDATA already keeps other users out; the file inherits its permissions.
  const HANDLE handle = CreateFileW(ExtendedPath(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    result = LastError();
    return nullptr;
  }
  JournalFileCreated(path);
  if (!Lock(handle)) {
    result = LastError();
    CloseHandle(handle);
    DeleteFileW(ExtendedPath(path).c_str());
    return nullptr;
  }
  result = SysResult::Ok();
  return std::unique_ptr<JournalFile>(new JournalFile(reinterpret_cast<std::intptr_t>(handle)));
}

std::unique_ptr<JournalFile> JournalFile::OpenExisting(const std::u16string& path, SysResult& result, bool& busy) {
  busy = false;
  const HANDLE handle = CreateFileW(ExtendedPath(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    result = LastError();
    return nullptr;
  }
  if (!Lock(handle)) {
    result = LastError();
    busy = result.error == ERROR_LOCK_VIOLATION;
    CloseHandle(handle);
    return nullptr;
  }
  // Another copy may have removed the file between the open and the lock, still holding it: then the lock is on
  // a file no one will look for again.
  if (Removed(handle)) {
    CloseHandle(handle);
    result = {static_cast<int>(ERROR_FILE_NOT_FOUND)};
    return nullptr;
  }
  result = SysResult::Ok();
  return std::unique_ptr<JournalFile>(new JournalFile(reinterpret_cast<std::intptr_t>(handle)));
}

// Closing the handle also gives up the lock. Nothing is flushed here, so durability needs a Sync
// before.
JournalFile::~JournalFile() { CloseHandle(Handle(m_handle)); }

// WriteFile takes a 32-bit count, so the bytes go out in pieces of at most 1 GiB: 2.5 GiB takes
// pieces of 1, 1 and 0.5. An error midway leaves the earlier pieces in the file.
SysResult JournalFile::Append(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD wrote = 0;
    if (!WriteFile(Handle(m_handle), bytes.data() + done, chunk, &wrote, nullptr)) return LastError();
    done += wrote;
  }
  return SysResult::Ok();
}

// Append may leave its bytes in the system's cache; they are forced to the disk only here.
SysResult JournalFile::Sync() {
  if (!FlushFileBuffers(Handle(m_handle))) return LastError();
  return SysResult::Ok();
}

SysResult JournalFile::Rename(const std::u16string& from, const std::u16string& to) {
  // A file removed before its lock was taken keeps its handle, not its name.
  if (Removed(Handle(m_handle))) return {static_cast<int>(ERROR_FILE_NOT_FOUND)};
  // The handle shares deletion, so the file moves while it stays open and locked; an existing name is kept.
  if (!MoveFileExW(ExtendedPath(from).c_str(), ExtendedPath(to).c_str(), 0)) return LastError();
  return SysResult::Ok();
}

SysResult JournalFile::Remove(const std::u16string& path) {
  // The handle shares deletion: the name goes now (or as the handle closes), and no one opens the file meanwhile.
  if (!DeleteFileW(ExtendedPath(path).c_str())) return LastError();
  return SysResult::Ok();
}

// Sharing must include writing, or the open would fail while a JournalFile has the same file open
// for appending. A failed open leaves the caller's bytes untouched; a failed read leaves what was
// read so far along with the error.
SysResult ReadJournalBytes(const std::u16string& path, std::string& bytes) {
  const HANDLE handle =
      CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  bytes.clear();
  char buffer[65536];
  SysResult result;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
      result = LastError();
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(handle);
  return result;
}

// Reads on to the end of the file, so a journal that grows meanwhile can yield more than count
// bytes. The tail is cut by bytes and may begin in the middle of a record.
SysResult ReadJournalTail(const std::u16string& path, std::size_t count, std::string& bytes) {
  const HANDLE handle =
      CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) {
    const SysResult error = LastError();
    CloseHandle(handle);
    return error;
  }
  LARGE_INTEGER start;
  // With a count of 100, a file of 250 bytes is read from 150 and one of 60 from 0.
  start.QuadPart = size.QuadPart > static_cast<LONGLONG>(count) ? size.QuadPart - static_cast<LONGLONG>(count) : 0;
  SysResult result;
  bytes.clear();
  if (SetFilePointerEx(handle, start, nullptr, FILE_BEGIN)) {
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
        result = LastError();
        break;
      }
      if (got == 0) break;
      bytes.append(buffer, got);
    }
  } else {
    result = LastError();
  }
  CloseHandle(handle);
  return result;
}

SysResult RemoveFile(const std::u16string& path) {
  if (!DeleteFileW(ExtendedPath(path).c_str())) return LastError();
  return SysResult::Ok();
}

namespace {

// The accounts besides the user that may hold write access anyway: they can do anything on the machine.
bool Privileged(PSID sid) {
  return IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
         IsWellKnownSid(sid, WinCreatorOwnerSid) || IsWellKnownSid(sid, WinLocalServiceSid);
}

// The rights that let an account change a journal or what a folder holds.
constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD | DELETE |
                                     WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// Why the entry is not the user's own private one; empty when it is or does not exist.
std::u16string Distrust(const std::u16string& path, bool folder) {
  const std::wstring wide = ExtendedPath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return path + u" is a symbolic link or a junction";
  const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (folder && !isFolder) return {};
  if (!folder && isFolder) return path + u" is not a regular file";
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                            &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    // A file system without security (FAT) has no other account to fear on a single-user volume.
    return {};
  }
  std::u16string why;
  HANDLE token = nullptr;
  std::vector<unsigned char> user(512);
  DWORD size = 0;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) ||
      !GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size)) {
    why = path + u": the current account cannot be told";
  }
  if (token) CloseHandle(token);
  const PSID self = why.empty() ? reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid : nullptr;
  if (why.empty() && owner && !EqualSid(owner, self) && !Privileged(owner)) {
    why = path + u" belongs to another account";
  }
  if (why.empty() && !dacl) why = path + u" may be written by every account";
  for (DWORD i = 0; why.empty() && dacl && i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(dacl, i, &entry)) continue;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if ((allowed->Mask & kWriteRights) != 0 && !EqualSid(sid, self) && !Privileged(sid)) {
      why = path + u" may be written by other accounts";
    }
  }
  LocalFree(descriptor);
  return why;
}

}  // namespace

// FAT and exFAT have no file numbers: Windows makes one up from where the entry lies, and a rename that lengthens
// the name (as the hop does) may move it. Decided once per volume.
static bool LooseNumbers(HANDLE handle, DWORD volume) {
  static std::mutex mutex;
  static std::map<DWORD, bool> known;
  const std::lock_guard<std::mutex> lock(mutex);
  if (const auto found = known.find(volume); found != known.end()) return found->second;
  wchar_t name[MAX_PATH + 1] = {};
  if (!GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1)) return false;
  const std::wstring type = name;
  const bool loose = type == L"FAT" || type == L"FAT32" || type == L"exFAT";
  known[volume] = loose;
  return loose;
}

std::u16string JournalFolderDistrust(const std::u16string& folder) {
  std::u16string path = folder;
  while (path.size() > 3 && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
  if (std::u16string why = Distrust(path, true); !why.empty()) return why;
  const std::size_t slash = path.find_last_of(u"\\/");
  if (slash == std::u16string::npos || slash < 3) return {};
  return Distrust(path.substr(0, slash), true);
}

std::u16string JournalFileDistrust(const std::u16string& path) { return Distrust(path, false); }

bool VolumeNumbersLoose(const std::u16string&, std::uint64_t) { return true; }

EntryState LookAtEntry(const std::u16string& path) {
  // No access asked: the file's identity and size can be read even while another program holds it open.
  const HANDLE handle =
      CreateFileW(ExtendedPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A file that cannot be opened at all still exists.
    return {error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME};
  }
  BY_HANDLE_FILE_INFORMATION info;
  EntryState state{true};
  if (GetFileInformationByHandle(handle, &info)) {
    state.emptyFile =
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && info.nFileSizeHigh == 0 && info.nFileSizeLow == 0;
    state.volume = info.dwVolumeSerialNumber;
    state.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    state.born =
        (static_cast<std::uint64_t>(info.ftCreationTime.dwHighDateTime) << 32) | info.ftCreationTime.dwLowDateTime;
    state.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    state.modified =
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    state.looseNumbers = LooseNumbers(handle, info.dwVolumeSerialNumber);
  }
  CloseHandle(handle);
  return state;
}

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

}  // namespace platform
