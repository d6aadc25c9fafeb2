// SPDX-License-Identifier: GPL-3.0-or-later
// "." and ".." components and doubled separators of Windows paths resolved by GetFullPathNameW.
#include "platform/ResolvedPath.h"

#include "platform/win32/WidePath.h"

#include <windows.h>

namespace platform {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// GetFullPathNameW also drops trailing dots and blanks of names; it is asked only where there is work for it.
bool NeedsResolving(const std::u16string& path) {
  if (path.size() < 3 || path[1] != u':' || !IsSeparator(path[2])) return true;
  for (std::size_t i = 2; i < path.size(); ++i) {
    if (path[i] == u'/') return true;
    if (!IsSeparator(path[i])) continue;
    const std::size_t next = i + 1;
    if (next == path.size()) return true;
    if (IsSeparator(path[next])) return true;
    if (path[next] == u'.') {
      const std::size_t after = next + 1;
      if (after == path.size() || IsSeparator(path[after])) return true;
      if (path[after] == u'.' && (after + 1 == path.size() || IsSeparator(path[after + 1]))) return true;
    }
  }
  return false;
}

}  // namespace

std::u16string ResolvedPath(const std::u16string& path) {
  if (path.empty()) return {};
  if (!NeedsResolving(path)) return path;
  const std::wstring wide = win32::WideFromText(path);
  const std::wstring full = win32::GrowingBuffer(
      [&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
  if (full.empty()) return {};
  std::u16string result = win32::TextFromWide(full);
  // A folder path keeps no separator at its end, except the drive's root.
  while (result.size() > 3 && result.back() == u'\\') result.pop_back();
  return result;
}

}  // namespace platform
