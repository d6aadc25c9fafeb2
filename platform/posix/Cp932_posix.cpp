// SPDX-License-Identifier: GPL-3.0-or-later
// CP932 and EUC-JP names decoded with iconv: the C library's CP932 table is the one Windows uses (～ is U+FF5E,
// ① is U+2460).
#include "platform/Cp932.h"

#include "platform/Cp932Codec.h"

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

}  // namespace

std::optional<std::u16string> TextFromCp932(std::string_view bytes) { return Decoded(bytes, "CP932"); }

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

std::optional<std::string> Cp932FromTextOnly(std::u16string_view text) {
  // A lone surrogate (a byte of a name that is not UTF-8) is no character, and has no code.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      ++i;
    } else if (text[i] >= 0xD800 && text[i] < 0xE000) {
      return std::nullopt;
    }
  }
  // glibc also writes look-alikes (〜 as the code of ～, ¥ as \); Windows without best fit does not, nor do we.
  std::optional<std::string> bytes = Convert(EncodeUtf8(text), "UTF-8", "CP932");
  if (!bytes) return std::nullopt;
  const std::optional<std::u16string> back = TextFromCp932(*bytes);
  if (!back || *back != text) return std::nullopt;
  return bytes;
}

}  // namespace platform
