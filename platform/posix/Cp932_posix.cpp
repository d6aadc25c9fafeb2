// SPDX-License-Identifier: GPL-3.0-or-later
// CP932 names decoded with iconv: the C library's table is the one Windows uses (～ is U+FF5E, ① is U+2460).
#include "platform/Cp932.h"

#include "platform/Utf8.h"

#include <iconv.h>
#include <cerrno>

namespace platform {

std::optional<std::u16string> TextFromCp932(std::string_view bytes) {
  iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string utf8;
  char buffer[256];
  // iconv's interface takes char**, though it never writes through the input pointer.
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  bool valid = true;
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    utf8.append(buffer, static_cast<std::size_t>(out - buffer));
    // E2BIG only asks for another round; EILSEQ (no such code) and EINVAL (cut off after a lead byte) end it.
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      valid = false;
      break;
    }
  }
  iconv_close(converter);
  if (!valid) return std::nullopt;
  return DecodeUtf8(utf8);
}

}  // namespace platform
