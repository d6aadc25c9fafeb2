// SPDX-License-Identifier: GPL-3.0-or-later
// The free-space text of a drive: free bytes in units of 2^20 with one decimal, grouped by thousands.
#include "DiskFreeText.h"

namespace names {

namespace {

constexpr unsigned kMegaShift = 20;
constexpr std::uint64_t kMega = std::uint64_t{1} << kMegaShift;

}  // namespace

std::u16string DiskFreeText(std::uint64_t freeBytes, char16_t thousandsSeparator) {
  if (freeBytes == 0) return {};
  // Whole units and the remainder apart, so that the tenths never overflow 64 bits.
  const std::uint64_t whole = freeBytes >> kMegaShift;
  const std::uint64_t rest = freeBytes & (kMega - 1);
  const std::uint64_t tenths = whole * 10 + (rest * 10 + kMega / 2) / kMega;

  std::u16string digits;
  std::uint64_t integer = tenths / 10;
  int inGroup = 0;
  do {
    if (inGroup == 3) {
      if (thousandsSeparator != u'\0') digits += thousandsSeparator;
      inGroup = 0;
    }
    digits += static_cast<char16_t>(u'0' + integer % 10);
    integer /= 10;
    ++inGroup;
  } while (integer != 0);

  std::u16string text = u" (";
  text.append(digits.rbegin(), digits.rend());
  text += u'.';
  text += static_cast<char16_t>(u'0' + tenths % 10);
  text += u"M Free)";
  return text;
}

}  // namespace names
