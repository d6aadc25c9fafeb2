// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the Windows tests.
#include "tests/platform/win32/Win32TestSupport.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>

#include <vector>

namespace win32test {

// Gives the Windows tests direct access to the disk through Win32 calls: whole files read and
// written, folders, junctions and Unix links made and removed. The file calls take their paths
// through Extended, so these must be full paths with backslashes. Unix links are made and removed
// by starting ln and rm under Wine; elsewhere UnixPath is empty and those helpers do nothing. The
// void helpers report no failure, so a caller has to look at the disk.
std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// Both types hold 16-bit units on Windows, so this copy, like the one in Wide, keeps even lone
// surrogates.
std::u16string Text(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

bool IsWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

namespace {

// Wine's own conversion to a Unix path; empty when not under Wine.
std::string UnixPath(const std::u16string& path) {
  using UnixName = char* (*)(const wchar_t*);
  // Looked up at run time, because only Wine exports the function and a direct reference would not
  // link.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto unixName = kernel ? reinterpret_cast<UnixName>(
                                     reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")))
                               : nullptr;
  char* name = unixName ? unixName(Wide(path).c_str()) : nullptr;
  if (!name) return {};
  std::string text = name;
  // Wine allocates the name on the process heap and leaves it to the caller, so it is copied first
  // and then freed here.
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

// Wine starts a Unix program as it is, but neither waits for it nor tells its exit status: `done` tells when what
// it does is there (given up on after some seconds).
template <typename Done>
void RunUnix(const std::wstring& program, const std::vector<std::string>& args, Done done) {
  std::wstring command = L"\"" + program + L"\"";
  for (const std::string& arg : args) command += L" \"" + std::wstring(arg.begin(), arg.end()) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the mutable buffer.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Asks before the first sleep, then every 10 ms, up to 1000 times: about ten seconds at most.
  for (int i = 0; i < 1000 && !done(); ++i) Sleep(10);
}

bool Exists(const std::u16string& path) {
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW(Extended(path).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

// Empty means that UnixPath found no path; a quote would end the quoted argument that RunUnix
// builds.
bool Quotable(const std::string& path) { return !path.empty() && path.find('"') == std::string::npos; }

}  // namespace

// A junction at `link` to the folder `target` (a full path), made as the system's own tools make it: an empty
// folder given a mount point's reparse data.
bool MakeJunction(const std::u16string& link, const std::u16string& target) {
  if (!CreateDirectoryW(Extended(link).c_str(), nullptr)) return false;
  // A folder opens only with backup semantics; the reparse flag opens the folder itself, not what
  // it may point to.
  const HANDLE folder = CreateFileW(Extended(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const std::wstring substitute = L"\\??\\" + Wide(target);
  const std::wstring print = Wide(target);
  // The mount point's reparse data: tag, lengths, then the substitute and the print name, each ended by NUL.
  const std::size_t names = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
  // For the target C:\t the substitute name has 8 units and the print name 4: names = (8+1+4+1)*2
  // = 28, so 44 bytes in all. The length at 4 is then 36, as it leaves out the first 8 bytes; the
  // print name starts at 18 within the names. The zero fill supplies both NULs, which the name
  // lengths do not count.
  std::vector<unsigned char> data(8 + 8 + names, 0);
  const auto put16 = [&data](std::size_t at, std::size_t value) {
    const auto v = static_cast<unsigned short>(value);
    std::memcpy(data.data() + at, &v, sizeof v);
  };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(data.data(), &tag, sizeof tag);
  put16(4, 8 + names);
  put16(8, 0);
  put16(10, substitute.size() * sizeof(wchar_t));
  put16(12, (substitute.size() + 1) * sizeof(wchar_t));
  put16(14, print.size() * sizeof(wchar_t));
  std::memcpy(data.data() + 16, substitute.c_str(), substitute.size() * sizeof(wchar_t));
  std::memcpy(data.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.c_str(),
              print.size() * sizeof(wchar_t));
  DWORD returned = 0;
  const bool made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, data.data(), static_cast<DWORD>(data.size()),
                                    nullptr, 0, &returned, nullptr) != 0;
  // The handle shares nothing, so it must be closed before the folder can be removed.
  CloseHandle(folder);
  if (!made) RemoveDirectoryW(Extended(link).c_str());
  return made;
}

void MakeUnixLink(const std::u16string& link, const std::u16string& target) {
  const std::string from = UnixPath(target);
  const std::string to = UnixPath(link);
  if (Quotable(from) && Quotable(to)) RunUnix(L"Z:\\bin\\ln", {"-s", from, to}, [&link] { return Exists(link); });
}

void RemoveUnixLink(const std::u16string& link) {
  const std::string path = UnixPath(link);
  if (Quotable(path)) RunUnix(L"Z:\\bin\\rm", {"-f", path}, [&link] { return !Exists(link); });
}

std::wstring Extended(const std::u16string& path) {
  const std::wstring wide = Wide(path);
  // The prefix lifts the MAX_PATH limit and turns off path clean-up, so names ending in a dot or
  // blank arrive as given. A path that has it stays unchanged, which lets RemoveTreeRaw pass its
  // own children back in.
  return wide.rfind(L"\\\\?\\", 0) == 0 ? wide : L"\\\\?\\" + wide;
}

std::optional<std::string> ReadRaw(const std::u16string& path) {
  const HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  // Success with zero bytes is the end of the file; ok is false only when a read failed, so an
  // empty file gives an empty string, not nullopt.
  bool ok = true;
  while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return bytes;
}

bool WriteRaw(const std::u16string& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A size beyond 32 bits is cut by the cast, and the comparison with the full size then gives
  // false.
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  // CloseHandle comes first so that the file is closed even when the write failed.
  return CloseHandle(file) && ok;
}

bool MakeFolderRaw(const std::u16string& path) { return CreateDirectoryW(Extended(path).c_str(), nullptr); }

void RemoveTreeRaw(const std::u16string& path) {
  const std::wstring folder = Extended(path);
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = folder + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTreeRaw(Text(child));
      } else {
        // DeleteFileW refuses read-only files, so the attribute is cleared first.
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(find, &data));
    // An open search would keep the folder in use, so it ends before the removal.
    FindClose(find);
  }
  SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(folder.c_str());
}

bool IsShortNameShape(const std::u16string& name) {
  const auto dot = name.find(u'.');
  const std::u16string base = name.substr(0, dot);
  const std::u16string ext = dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::u16string::npos && ext.empty()) return false;
  for (const char16_t c : base + ext) {
    if (c <= u' ' || c > u'~' || (c >= u'a' && c <= u'z')) return false;
    // The dot is in this list, so a second one is refused: A.B.C has the extension "B.C", which
    // passes the length check but fails here.
    if (std::u16string(u"\"*+,./:;<=>?[\\]|").find(c) != std::u16string::npos) return false;
  }
  return true;
}

}  // namespace win32test
