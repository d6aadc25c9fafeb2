// SPDX-License-Identifier: GPL-3.0-or-later
// The lossless UTF-8 codec shared by both platforms.
#include "platform/Utf8.h"

namespace platform {

namespace {

// Converts between bytes and UTF-16 so that input that is not UTF-8 survives the round trip.
// Decoding asks ValidSequence at each position and turns a refused byte into a lone low surrogate,
// kEscapeBase plus the byte; encoding subtracts the same base. ValidSequence refuses encoded
// surrogates, so a lone one in decoded text can only be a carried byte. Utf8Length repeats the
// encoder's case distinctions without building the string, so the two must change together.
constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid sequence at the start of the bytes and its code point, or 0 when it is not valid.
std::size_t ValidSequence(std::string_view bytes, char32_t& codePoint) {
  // Needs at least one byte; DecodeUtf8 calls it only while bytes remain.
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  if (b0 < 0x80) {
    codePoint = b0;
    return 1;
  }
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    codePoint = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    codePoint = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // overlong
    if (b0 == 0xED) high = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    codePoint = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // overlong
    if (b0 == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The narrowed range applies to the second byte alone: ED A0 80 would give U+D800, but A0 is
    // above 9F, so it is refused.
    if (i == 1 ? (b < low || b > high) : !IsContinuation(b)) return 0;
    codePoint = (codePoint << 6) | (b & 0x3F);
  }
  return length;
}

char* AppendCodePoint(char* out, char32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    char32_t c = 0;
    const std::size_t length = ValidSequence(bytes, c);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::u16string DecodeUtf8(std::string_view bytes) {
  // Never more units than bytes: written in place, then cut to what was written.
  std::u16string text(bytes.size(), u'\0');
  char16_t* out = text.data();
  // Most names are ASCII: one unit per byte, without the sequence checks.
  std::size_t i = 0;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
    *out++ = static_cast<unsigned char>(bytes[i++]);
  bytes.remove_prefix(i);
  while (!bytes.empty()) {
    char32_t c = 0;
    const std::size_t length = ValidSequence(bytes, c);
    if (length == 0) {
      *out++ = static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0]));
      bytes.remove_prefix(1);
      continue;
    }
    if (c < 0x10000) {
      *out++ = static_cast<char16_t>(c);
    } else {
      c -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    bytes.remove_prefix(length);
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

void AppendUtf8(std::string& bytes, std::u16string_view text) {
  // At most three bytes a unit (a pair of surrogates takes four for its two): written in place, then cut.
  const std::size_t start = bytes.size();
  bytes.resize(start + text.size() * 3);
  char* out = bytes.data() + start;
  std::size_t i = 0;
  while (i < text.size() && text[i] < 0x80) *out++ = static_cast<char>(text[i++]);
  for (; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      *out++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *out++ = static_cast<char>(0xC0 | (unit >> 6));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit < 0xD800 || unit > 0xDFFF) {
      // Japanese and full-width text: three bytes, the most common case beyond ASCII.
      *out++ = static_cast<char>(0xE0 | (unit >> 12));
      *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out = AppendCodePoint(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
      *out++ = static_cast<char>(unit - kEscapeBase);
    } else {
      out = AppendCodePoint(out, 0xFFFD);  // a lone surrogate outside the escapes
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

std::string EncodeUtf8(std::u16string_view text) {
  std::size_t ascii = 0;
  while (ascii < text.size() && text[ascii] < 0x80) ++ascii;
  if (ascii == text.size()) {
    std::string bytes(ascii, '\0');
    for (std::size_t i = 0; i < ascii; ++i) bytes[i] = static_cast<char>(text[i]);
    return bytes;
  }
  std::string bytes;
  AppendUtf8(bytes, text);
  return bytes;
}

std::size_t Utf8Length(std::u16string_view text) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      length += 1;
    } else if (unit < 0x800) {
      length += 2;
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      length += 4;
      // The four bytes cover both halves, so the low one must not be counted again.
      ++i;
    } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
      length += 1;
    } else {
      length += 3;  // the unit itself, or U+FFFD for a lone surrogate
    }
  }
  return length;
}

}  // namespace platform
