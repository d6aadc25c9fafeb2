// SPDX-License-Identifier: GPL-3.0-or-later
// The text conversions on Windows, where the system's own text is UTF-16.
#include "platform/Text.h"

#include "platform/ListReader.h"
#include "platform/Utf8.h"

#include <windows.h>

namespace platform {

// Native text on Windows is UTF-16 (wchar_t is 16 bits): the native form of a text is its code units, each as two
// bytes, low byte first, and both conversions copy the units unchanged. The Windows layer itself passes wide
// strings to the system and never goes through these two.
std::u16string TextFromNative(const std::string& bytes) {
  std::u16string text;
  text.reserve((bytes.size() + 1) / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto low = static_cast<unsigned char>(bytes[i]);
    const auto high = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    text += static_cast<char16_t>(low | (high << 8));
  }
  return text;
}

std::string NativeFromText(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

bool HoldsStrayBytes(std::u16string_view) { return false; }

std::u16string TextFromUtf8(const std::string& bytes) { return DecodeUtf8(bytes); }

std::string Utf8FromText(const std::u16string& text) { return EncodeUtf8(text); }

std::string CodePageFromText(const std::u16string& text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  // No best fit: a character the code page lacks becomes '?', never a look-alike such as 'e' for 'é'. A system
  // whose code page is UTF-8 takes neither the flag nor a default character.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* defaultChar = utf8 ? nullptr : "?";
  const int size = WideCharToMultiByte(CP_ACP, flags, wide, length, nullptr, 0, defaultChar, nullptr);
  if (size <= 0) return std::string(text.size(), '?');
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, flags, wide, length, bytes.data(), size, defaultChar, nullptr);
  return bytes;
}

// A list made by a program of the system may be in the ANSI code page; one made by a newer tool in UTF-8. A line
// of Japanese in CP932 is hardly ever valid UTF-8, so the test tells them apart line by line.
std::u16string TextFromListEntry(const std::string& bytes) {
  if (IsValidUtf8(bytes)) return DecodeUtf8(bytes);
  const int length = static_cast<int>(bytes.size());
  int size = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
  DWORD flags = MB_ERR_INVALID_CHARS;
  // Bytes the code page does not define either: each becomes U+FFFD, and the name is then reported missing.
  if (size <= 0) {
    flags = 0;
    size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  }
  if (size <= 0) return DecodeUtf8(bytes);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, flags, bytes.data(), length, wide.data(), size);
  return std::u16string(wide.begin(), wide.end());
}

}  // namespace platform
