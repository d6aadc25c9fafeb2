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
  static constexpr char kHex[] = "0123456789abcdef";
  const auto escape = [](std::string& json, char16_t unit) {
    json += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) json += kHex[(unit >> shift) & 0xF];
  };
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
      json += EncodeUtf8(text.substr(i, 2));
      ++i;
    } else if (IsHigh(unit) || IsLow(unit)) {
      // A lone surrogate (a byte of a name that is not UTF-8, in a reason) stays valid JSON and valid UTF-8.
      escape(json, unit);
    } else if (unit == u'"' || unit == u'\\') {
      json += '\\';
      json += static_cast<char>(unit);
    } else if (unit < 0x20) {
      escape(json, unit);
    } else {
      json += EncodeUtf8(std::u16string_view(&unit, 1));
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
