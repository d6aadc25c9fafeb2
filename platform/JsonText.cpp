// SPDX-License-Identifier: GPL-3.0-or-later
// Texts and names as JSON values.
#include "platform/JsonText.h"

#include "platform/Text.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A name that is Unicode text has only paired surrogates; the bytes of a POSIX name that are not UTF-8 travel as
// lone ones.
bool IsUnicode(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
      ++i;
    } else if (IsHigh(text[i]) || IsLow(text[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string JsonString(const std::u16string& text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string json = "\"";
  for (const char c : EncodeUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 0xF];
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string JsonName(const std::u16string& text) {
  if (IsUnicode(text)) return JsonString(text);
  constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const char c : NativeFromText(text)) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xF];
  }
  return "{\"bytes\": \"" + hex + "\"}";
}

}  // namespace platform
