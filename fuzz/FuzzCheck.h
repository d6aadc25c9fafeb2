// SPDX-License-Identifier: GPL-3.0-or-later
// Invariant checks for the fuzz targets: a broken invariant prints the texts involved and aborts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The text as printable ASCII, every other unit as \uXXXX, so that the report shows exactly what was seen.
inline std::string Visible(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != u'\\') {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

inline std::string Visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return out;
}

// libFuzzer records an abort as a crash and keeps the input that caused it.
[[noreturn]] inline void Broken(const char* invariant, const std::string& detail) {
  std::fprintf(stderr, "\nBROKEN INVARIANT: %s\n%s\n", invariant, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition, detail)                     \
  do {                                                    \
    if (!(condition)) ::fuzz::Broken(#condition, detail); \
  } while (false)
