// SPDX-License-Identifier: GPL-3.0-or-later
// The escapes that keep any text on one line of a UTF-8 file and bring it back exactly.
#include "platform/TextEscape.h"

#include "platform/Utf8.h"

namespace platform {

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUnitEscape(std::u16string& out, char16_t unit) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  out += u"\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
}

// True when the unit at i goes out unchanged (a surrogate is left to the whole walk, which pairs them).
bool CopiedAsItIs(const std::u16string& text, std::size_t i, bool name) {
  const char16_t unit = text[i];
  if (unit == u' ') return i != 0 && i + 1 != text.size();
  if (unit < 0x20 || unit == 0x7F || unit == u'\\' || (unit >= 0xD800 && unit <= 0xDFFF)) return false;
  return !(name && (unit == u'=' || unit == u'[' || unit == u']' || unit == u';' || unit == u'#'));
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

// The text with everything escaped that the line's syntax would otherwise change; names also escape = [ ] ; #.
std::string EscapedText(const std::u16string& text, bool name) {
  std::string bytes;
  AppendEscapedText(bytes, text, name);
  return bytes;
}

void AppendEscapedText(std::string& bytes, const std::u16string& text, bool name) {
  // Most texts (a journal's paths) hold nothing to escape: they go to UTF-8 without a copy on the way.
  std::size_t plain = 0;
  while (plain < text.size() && CopiedAsItIs(text, plain, name)) ++plain;
  if (plain == text.size()) return AppendUtf8(bytes, text);
  std::u16string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      out += unit;
      out += text[++i];
    } else if (unit == u'\\') {
      out += u"\\\\";
    } else if (unit == u'\n') {
      out += u"\\n";
    } else if (unit == u'\r') {
      out += u"\\r";
    } else if (unit == u'\t') {
      out += u"\\t";
    } else if (unit == u' ' && (i == 0 || i + 1 == text.size())) {
      out += u"\\s";
    } else if (unit < 0x20 || unit == 0x7F || IsHighSurrogate(unit) || IsLowSurrogate(unit) ||
               (name && (unit == u'=' || unit == u'[' || unit == u']' || unit == u';' || unit == u'#'))) {
      AppendUnitEscape(out, unit);
    } else {
      out += unit;
    }
  }
  AppendUtf8(bytes, out);
}

std::u16string ReadableText(const std::u16string& text) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      out += unit;
      out += text[++i];
    } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
      const unsigned byte = unit - 0xDC00;
      out += u"\\x";
      out += digits[byte >> 4];
      out += digits[byte & 0xF];
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUnitEscape(out, unit);
    } else {
      out += unit;
    }
  }
  return out;
}

// The text of escaped UTF-8, or nothing when the bytes are not UTF-8 or an escape is bad.
std::optional<std::u16string> UnescapedText(const std::string& bytes) {
  const std::u16string text = DecodeUtf8(bytes);
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Decoding carries bytes that are not UTF-8 as U+DC80 to U+DCFF; valid UTF-8 never gives a lone surrogate.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      out += unit;
      out += text[++i];
      continue;
    }
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return std::nullopt;
    if (unit != u'\\') {
      out += unit;
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case u'\\': out += u'\\'; break;
      case u'n': out += u'\n'; break;
      case u'r': out += u'\r'; break;
      case u't': out += u'\t'; break;
      case u's': out += u' '; break;
      case u'u': {
        if (i + 4 >= text.size()) return std::nullopt;
        int value = 0;
        for (int k = 1; k <= 4; ++k) {
          const int digit = HexValue(text[i + k]);
          if (digit < 0) return std::nullopt;
          value = value * 16 + digit;
        }
        out += static_cast<char16_t>(value);
        i += 4;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

}  // namespace platform
