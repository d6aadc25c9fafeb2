// SPDX-License-Identifier: GPL-3.0-or-later
// Text and paths as the wide Windows calls take them: UTF-16 units copied, long paths in the \\?\ form.
#pragma once

#include <string>

namespace platform::win32 {

// wchar_t is 16 bits on Windows: the conversions copy the code units unchanged.
std::wstring WideFromText(const std::u16string& text);
std::u16string TextFromWide(const wchar_t* text, std::size_t length);
std::u16string TextFromWide(const std::wstring& text);

// The path made absolute (GetFullPathNameW) and put in the \\?\ or \\?\UNC\ form so that no MAX_PATH limit
// applies. Device paths (\\.\, as GetFullPathNameW gives for CON or NUL) stay as they are.
std::wstring ExtendedPath(const std::u16string& path);

// The user's form of a path the system returned: without a \\?\ or \\?\UNC\ prefix.
std::u16string UserPath(const std::wstring& path);

// Calls a Windows function of the shape f(buffer, size) -> length until the buffer is large enough; empty when it
// fails. The function returns the length without the NUL on success, the size it needs when the buffer is too small.
template <typename Call>
std::wstring GrowingBuffer(Call call) {
  std::wstring buffer(260, L'\0');
  for (int attempt = 0; attempt < 8; ++attempt) {
    const unsigned long length = call(buffer.data(), static_cast<unsigned long>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length + 1, L'\0');
  }
  return {};
}

}  // namespace platform::win32
