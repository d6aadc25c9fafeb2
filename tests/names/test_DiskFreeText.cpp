// SPDX-License-Identifier: GPL-3.0-or-later
// The free-space text: units of 2^20 bytes, one rounded decimal, thousands grouped with the given separator.
#include "names/DiskFreeText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using names::DiskFreeText;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

TEST(DiskFreeText, FiguresAndBoundaries) {
  // In the first row 1,294,000,000 / 1,048,576 is about 1234.055, which rounds to 1,234.1. A
  // twentieth of the unit is 52,428 in whole bytes and stays just below 0.05; one byte more shows
  // 0.1. Zero bytes give no text at all, while one byte gives 0.0.
  const struct {
    const char* name;
    std::uint64_t bytes;
    char16_t separator;
    std::u16string expected;
  } cases[] = {
      {"1,294,000,000 bytes", 1'294'000'000, u',', u" (1,234.1M Free)"},
      {"5 GiB, the full amount", 5 * 1024 * kMiB, u',', u" (5,120.0M Free)"},
      {"beyond 32 bits of bytes", 8 * 1024 * 1024 * kMiB, u',', u" (8,388,608.0M Free)"},
      {"nothing free", 0, u',', u""},
      {"one byte", 1, u',', u" (0.0M Free)"},
      {"just under a half tenth", kMiB / 20, u',', u" (0.0M Free)"},
      {"just over a half tenth", kMiB / 20 + 1, u',', u" (0.1M Free)"},
      {"exactly a quarter: the tie rounds up", kMiB / 4, u',', u" (0.3M Free)"},
      {"rounding carries into the integer", kMiB - 1, u',', u" (1.0M Free)"},
      {"rounding carries into a new group", 1000 * kMiB - 1, u',', u" (1,000.0M Free)"},
      {"three digits need no separator", 999 * kMiB, u',', u" (999.0M Free)"},
      {"another locale's separator", 1'294'000'000, u'.', u" (1.234.1M Free)"},
      {"no grouping", 1'294'000'000, u'\0', u" (1234.1M Free)"},
      {"the largest count", std::numeric_limits<std::uint64_t>::max(), u',', u" (17,592,186,044,416.0M Free)"},
  };
  // The last row is the largest 64-bit count: multiplying it by ten before dividing would
  // overflow.
  for (const auto& c : cases) {
    // Puts the name of the row into a failure message, as all rows share one test.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DiskFreeText(c.bytes, c.separator), c.expected);
  }
}

}  // namespace
