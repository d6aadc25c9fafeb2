// SPDX-License-Identifier: GPL-3.0-or-later
// Text and paths as the wide Windows calls take them.
#include "platform/win32/WidePath.h"

#include <windows.h>

namespace platform::win32 {

namespace {

const std::wstring kExtended = L"\\\\?\\";
const std::wstring kExtendedUnc = L"\\\\?\\UNC\\";
const std::wstring kDevice = L"\\\\.\\";

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsDriveAbsolute(const std::wstring& path) {
  // The size test comes first so that the three indexes stay in range. "C:\a" passes; "C:a", which
  // is relative to the drive's current folder, does not.
  return path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
         path[1] == L':' && path[2] == L'\\';
}

}  // namespace

std::wstring WideFromText(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

std::u16string TextFromWide(const wchar_t* text, std::size_t length) { return std::u16string(text, text + length); }

std::u16string TextFromWide(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

std::wstring ExtendedPath(const std::u16string& path) {
  std::wstring wide = WideFromText(path);
  // An embedded NUL would make the system see a shorter, different path.
  if (wide.empty() || wide.find(L'\0') != std::wstring::npos) return {};
  // The system takes such a path literally, so it is not resolved here either: "." and ".." parts
  // stay.
  if (StartsWith(wide, kExtended)) return wide;
  std::wstring full =
      GrowingBuffer([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
  if (full.empty()) return wide;
  // Tested before the plain double backslash, which these prefixes also start with: \\.\NUL would
  // otherwise turn into \\?\UNC\.\NUL.
  if (StartsWith(full, kDevice) || StartsWith(full, kExtended)) return full;
  // The two leading backslashes give way to the prefix: \\server\share\a becomes
  // \\?\UNC\server\share\a.
  if (StartsWith(full, L"\\\\")) return kExtendedUnc + full.substr(2);
  if (IsDriveAbsolute(full)) return kExtended + full;
  return full;
}

std::u16string UserPath(const std::wstring& path) {
  if (StartsWith(path, kExtendedUnc)) return u"\\\\" + TextFromWide(path.substr(kExtendedUnc.size()));
  if (StartsWith(path, kExtended) && IsDriveAbsolute(path.substr(kExtended.size())))
    return TextFromWide(path.substr(kExtended.size()));
  return TextFromWide(path);
}

}  // namespace platform::win32
