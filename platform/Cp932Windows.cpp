// SPDX-License-Identifier: GPL-3.0-or-later
// CP932 as Windows reads and writes it, on every system: the table of each system and the single bytes beyond it.
#include "platform/Cp932.h"

#include "platform/Cp932Codec.h"

#include <algorithm>

namespace platform {

namespace {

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
      const std::optional<std::u16string> before = TextFromCp932(bytes.substr(start, i - start));
      if (!before) return std::nullopt;
      text += *before;
      text += single->c;
      start = i + 1;
    }
    ++i;
  }
  const std::optional<std::u16string> rest = TextFromCp932(bytes.substr(std::min(start, bytes.size())));
  if (!rest) return std::nullopt;
  return text + *rest;
}

std::optional<std::string> Cp932FromText(std::u16string_view text) {
  std::string bytes;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const SingleByte* single = i < text.size() ? SingleOfChar(text[i]) : nullptr;
    if (!single && i < text.size()) continue;
    const std::optional<std::string> piece = Cp932FromTextOnly(text.substr(start, i - start));
    if (!piece) return std::nullopt;
    bytes += *piece;
    if (single) bytes += static_cast<char>(single->byte);
    start = i + 1;
  }
  return bytes;
}

}  // namespace platform
