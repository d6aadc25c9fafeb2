// SPDX-License-Identifier: GPL-3.0-or-later
// CP932 through the system's own code page 932, the table the names in question were written with.
#include "platform/Cp932.h"

#include "platform/Cp932Codec.h"

#include <windows.h>

namespace platform {

namespace {
constexpr UINT kCp932 = 932;
}

std::optional<std::u16string> TextFromCp932(std::string_view bytes) {
  if (bytes.empty()) return std::u16string();
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length) != length) {
    return std::nullopt;
  }
  return std::u16string(wide.begin(), wide.end());
}

std::optional<std::string> Cp932FromTextOnly(std::u16string_view text) {
  if (text.empty()) return std::string();
  const std::wstring wide(text.begin(), text.end());
  const int size = static_cast<int>(wide.size());
  // No best fit: a character without a code of its own fails instead of turning into a look-alike or '?'.
  BOOL usedDefault = FALSE;
  const int length =
      WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  usedDefault = FALSE;
  if (WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length, nullptr,
                          &usedDefault) != length ||
      usedDefault) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace platform
