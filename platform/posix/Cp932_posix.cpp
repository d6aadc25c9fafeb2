// SPDX-License-Identifier: GPL-3.0-or-later
// CP932 and EUC-JP names decoded with iconv: the C library's CP932 table is the one Windows uses (～ is U+FF5E,
// ① is U+2460).
#include "platform/Cp932.h"

#include "platform/Utf8.h"

#include <iconv.h>
#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// The bytes converted from one character set to another; nothing when the input is not valid in the first, a
// character has no code in the second, or the C library has no such converter.
std::optional<std::string> Convert(std::string_view bytes, const char* from, const char* to) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string converted;
  char buffer[256];
  // iconv's interface takes char**, though it never writes through the input pointer.
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  bool valid = true;
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    converted.append(buffer, static_cast<std::size_t>(out - buffer));
    // E2BIG only asks for another round; EILSEQ (no such code) and EINVAL (cut off after a lead byte) end it.
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      valid = false;
      break;
    }
    // glibc counts a character it could not map exactly in its result; none may be.
    if (result != static_cast<size_t>(-1) && result > 0) {
      valid = false;
      break;
    }
  }
  iconv_close(converter);
  if (!valid) return std::nullopt;
  return converted;
}

std::optional<std::u16string> Decoded(std::string_view bytes, const char* charset) {
  const std::optional<std::string> utf8 = Convert(bytes, charset, "UTF-8");
  if (!utf8) return std::nullopt;
  return DecodeUtf8(*utf8);
}

// Windows reads the single bytes 80, A0, FD, FE and FF as U+0080 and U+F8F0 to U+F8F3 and writes them back;
// glibc has no code for them. So that a name reads here as it does there, they are taken apart from the rest.
struct SingleByte {
  unsigned char byte;
  char16_t c;
};
constexpr SingleByte kSingles[] = {{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

const SingleByte* SingleOfByte(unsigned char byte) {
  for (const SingleByte& single : kSingles) {
    if (single.byte == byte) return &single;
  }
  return nullptr;
}

const SingleByte* SingleOfChar(char16_t c) {
  for (const SingleByte& single : kSingles) {
    if (single.c == c) return &single;
  }
  return nullptr;
}

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

std::optional<std::u16string> TextFromCp932(std::string_view bytes) { return Decoded(bytes, "CP932"); }

std::optional<std::u16string> TextFromWindowsCp932(std::string_view bytes) {
  std::u16string text;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (IsLeadByte(byte)) {
      i += 2;  // a lead byte and its trail byte, which may be A0 (a cut-off one fails below)
      continue;
    }
    if (const SingleByte* single = SingleOfByte(byte)) {
      const std::optional<std::u16string> before = Decoded(bytes.substr(start, i - start), "CP932");
      if (!before) return std::nullopt;
      text += *before;
      text += single->c;
      start = i + 1;
    }
    ++i;
  }
  const std::optional<std::u16string> rest = Decoded(bytes.substr(std::min(start, bytes.size())), "CP932");
  if (!rest) return std::nullopt;
  return text + *rest;
}

std::optional<std::u16string> TextFromEucJp(std::string_view bytes) {
  static const char* const charset = [] {
    const iconv_t probe = iconv_open("UTF-8", "EUC-JP-MS");
    if (probe == reinterpret_cast<iconv_t>(-1)) return "EUC-JP";
    iconv_close(probe);
    return "EUC-JP-MS";
  }();
  std::optional<std::u16string> text = Decoded(bytes, charset);
  // EUC-JP-MS passes the bytes 80 to 9F through as C1 controls; in a name they are CP932 lead bytes, not EUC-JP.
  if (text && std::any_of(text->begin(), text->end(), [](char16_t c) { return c >= 0x80 && c <= 0x9F; })) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> Cp932FromText(std::u16string_view text) {
  // A lone surrogate (a byte of a name that is not UTF-8) is no character, and has no code.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      ++i;
    } else if (text[i] >= 0xD800 && text[i] < 0xE000) {
      return std::nullopt;
    }
  }
  std::string bytes;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const SingleByte* single = i < text.size() ? SingleOfChar(text[i]) : nullptr;
    if (!single && i < text.size()) continue;
    const std::optional<std::string> piece = Convert(EncodeUtf8(text.substr(start, i - start)), "UTF-8", "CP932");
    if (!piece) return std::nullopt;
    bytes += *piece;
    if (single) bytes += static_cast<char>(single->byte);
    start = i + 1;
  }
  return bytes;
}

}  // namespace platform
