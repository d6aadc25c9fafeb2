// SPDX-License-Identifier: GPL-3.0-or-later
// The error codes and texts of Windows: GetLastError values and FormatMessageW.
#include "platform/SysError.h"

#include "platform/win32/WidePath.h"

#include <windows.h>

#include <string>

namespace platform {

// Each of these gives one Windows code for its condition, and KindOfError turns it back into the
// matching kind; the codes for an invalid name and for text that is not Unicode share InvalidName.
int ExistsError() { return static_cast<int>(ERROR_ALREADY_EXISTS); }
int NameTooLongError() { return static_cast<int>(ERROR_FILENAME_EXCED_RANGE); }
int InvalidNameError() { return static_cast<int>(ERROR_INVALID_NAME); }
int NotTextError() { return static_cast<int>(ERROR_NO_UNICODE_TRANSLATION); }
int NotFoundError() { return static_cast<int>(ERROR_FILE_NOT_FOUND); }
int IsFolderError() { return static_cast<int>(ERROR_DIRECTORY); }
int OutOfMemoryError() { return static_cast<int>(ERROR_NOT_ENOUGH_MEMORY); }

// Windows uses both codes for a name already taken: CreateFileW with CREATE_NEW sets
// ERROR_FILE_EXISTS, CreateDirectoryW sets ERROR_ALREADY_EXISTS. KindOfError groups the same pair,
// so the two must change together.
bool IsExistsError(int error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }
bool IsNameTooLongError(int error) { return error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_BUFFER_OVERFLOW; }
// Narrower than ErrorKind::InvalidName: ERROR_NO_UNICODE_TRANSLATION gives false here.
bool IsNameRefusedError(int error) { return error == ERROR_INVALID_NAME; }

ErrorKind KindOfError(int error) {
  switch (static_cast<DWORD>(error)) {
    case ERROR_SUCCESS: return ErrorKind::None;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return ErrorKind::Exists;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return ErrorKind::NameTooLong;
    case ERROR_INVALID_NAME:
    case ERROR_NO_UNICODE_TRANSLATION: return ErrorKind::InvalidName;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ErrorKind::NotFound;
    case ERROR_DIRECTORY: return ErrorKind::IsFolder;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ErrorKind::OutOfMemory;
    case ERROR_ACCESS_DENIED: return ErrorKind::AccessDenied;
    case ERROR_WRITE_PROTECT: return ErrorKind::ReadOnlyFileSystem;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ErrorKind::NoSpace;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return ErrorKind::Busy;
    case ERROR_CRC:
    case ERROR_IO_DEVICE: return ErrorKind::InputOutput;
    default: return ErrorKind::Other;
  }
}

std::u16string ErrorText(int error) {
  if (error == 0) return {};
  wchar_t* buffer = nullptr;
  // The system allocates the text and stores its address in buffer, hence the cast of &buffer
  // below. Messages may hold inserts such as %1; no arguments are passed, so they must be left
  // unexpanded.
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // English where the system has it, so that the reasons read alike on every system; else the user's language.
  DWORD length = FormatMessageW(flags, nullptr, static_cast<DWORD>(error), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0) {
    length =
        FormatMessageW(flags, nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  }
  std::u16string text;
  if (length != 0 && buffer) text = win32::TextFromWide(buffer, length);
  if (buffer) LocalFree(buffer);
  // System messages usually end in a full stop and a line break: "Access is denied.\r\n" becomes
  // "Access is denied".
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ' || text.back() == u'.'))
    text.pop_back();
  // A code without a message, or one with nothing left after trimming, still gets a text: 123456
  // would then read "error 123456".
  if (text.empty()) return u"error " + win32::TextFromWide(std::to_wstring(error));
  return text;
}

}  // namespace platform
