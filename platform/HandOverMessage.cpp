// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over message: written and read byte by byte, so that it is the same whatever the machine's order.
#include "platform/HandOverMessage.h"

namespace platform {

namespace {

// Packs paths into one length-prefixed message and takes it apart in two steps: the fixed header
// gives the body's size, then the whole body gives the paths.
constexpr std::string_view kMagic = "MV2H";

void AppendUnit(std::string& bytes, char16_t unit) {
  bytes.push_back(char(unit & 0xff));
  bytes.push_back(char(unit >> 8));
}

}  // namespace

std::string HandOverMessage(const std::vector<std::u16string>& paths) {
  std::string body;
  for (const std::u16string& path : paths) {
    for (char16_t unit : path) AppendUnit(body, unit);
    AppendUnit(body, u'\0');
  }
  std::string message(kMagic);
  const auto size = std::uint32_t(body.size());
  // Lowest byte first: a body of 300 bytes (0x12C) is sent as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) message.push_back(char((size >> shift) & 0xff));
  return message + body;
}

std::optional<std::uint32_t> HandOverBodySize(std::string_view header) {
  if (header.size() < kHandOverHeaderSize || header.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  std::uint32_t size = 0;
  // Without the std::uint8_t cast, a byte from 0x80 up could sign-extend and set the higher bits
  // of size.
  for (int i = 0; i < 4; ++i) size |= std::uint32_t(std::uint8_t(header[4 + i])) << (8 * i);
  if (size > kHandOverMostBytes) return std::nullopt;
  return size;
}

// On false, paths may already hold entries read before the bad one; an empty body gives true and
// adds none.
bool HandOverBodyPaths(std::string_view body, std::vector<std::u16string>& paths) {
  if (body.size() % 2 != 0) return false;
  std::u16string path;
  for (std::size_t i = 0; i < body.size(); i += 2) {
    const auto unit = char16_t(std::uint8_t(body[i]) | (std::uint8_t(body[i + 1]) << 8));
    if (unit == u'\0') {
      if (path.empty()) return false;
      paths.push_back(path);
      path.clear();
    } else {
      path.push_back(unit);
    }
  }
  // Units left here belong to a last path without its U+0000.
  return path.empty();
}

}  // namespace platform
