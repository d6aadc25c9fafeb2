// SPDX-License-Identifier: GPL-3.0-or-later
// The two case conversions of names: a generated range table of Unicode simple mappings and the kept letters.
#include "CaseMap.h"

#include "basAll.h"

#include <algorithm>
#include <iterator>

namespace names {

namespace {

// Maps UTF-16 units to upper or lower case one at a time, by a search in sorted range tables.
// UpperChar and LowerChar apply the plain mapping, while the string functions and the suffix test
// first let the kept letters pass unchanged. Each unit yields exactly one unit, so a text keeps
// its length and can be converted in place.
struct CaseRange {
  char16_t first;
  char16_t last;
  char16_t delta;  // added modulo 65536, so one unsigned field serves both directions
  char16_t step;   // 1 or 2
};

#include "CaseTable.inc"

template <std::size_t N>
char16_t MapChar(const CaseRange (&table)[N], char16_t c) noexcept {
  const CaseRange* end = table + N;
  // Finds the first range that starts after c, so the one before it is the only candidate; this
  // needs the table sorted by first, without overlaps.
  const CaseRange* next =
      std::upper_bound(table, end, c, [](char16_t value, const CaseRange& range) { return value < range.first; });
  if (next == table) return c;
  const CaseRange& range = *std::prev(next);
  // In a step-2 range from 0x0101, 0x0103 is mapped but 0x0102 comes back as it is.
  if (c > range.last || (c - range.first) % range.step != 0) return c;
  // The cast drops the carry: delta 0xFFE0 takes 0x00E9 to 0x00C9.
  return static_cast<char16_t>(c + range.delta);
}

// Letters the conversions leave alone: full-width Latin, Greek and Cyrillic keep their case.
bool KeptByUpper(char16_t c) noexcept {
  // Letters outside these runs, such as U+0451, still go to the table.
  return (c >= u'\uFF41' && c <= u'\uFF5A') || (c >= u'\u03B1' && c <= u'\u03C9') || (c >= u'\u0430' && c <= u'\u044F');
}

bool KeptByLower(char16_t c) noexcept {
  return (c >= u'\uFF21' && c <= u'\uFF3A') || (c >= u'\u0391' && c <= u'\u03A9') || (c >= u'\u0410' && c <= u'\u042F');
}

}  // namespace

char16_t UpperChar(char16_t c) noexcept {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  return MapChar(kUpperRanges, c);
}

char16_t LowerChar(char16_t c) noexcept {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
  return MapChar(kLowerRanges, c);
}

namespace {

// One unit as UpperChars and LowerChars turn it.
char16_t UpperCharOfName(char16_t c) noexcept {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  return KeptByUpper(c) ? c : MapChar(kUpperRanges, c);
}

char16_t LowerCharOfName(char16_t c) noexcept {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
  return KeptByLower(c) ? c : MapChar(kLowerRanges, c);
}

}  // namespace

void UpperCharsInPlace(char16_t* first, char16_t* last) noexcept {
  for (; first != last; ++first) *first = UpperCharOfName(*first);
}

void LowerCharsInPlace(char16_t* first, char16_t* last) noexcept {
  for (; first != last; ++first) *first = LowerCharOfName(*first);
}

std::u16string UpperChars(const std::u16string& text) {
  std::u16string result(text);
  UpperCharsInPlace(result.data(), result.data() + result.size());
  return result;
}

std::u16string LowerChars(const std::u16string& text) {
  std::u16string result(text);
  LowerCharsInPlace(result.data(), result.data() + result.size());
  return result;
}

bool EndsWithUpperChars(std::u16string_view text, std::u16string_view end) noexcept {
  if (text.size() < end.size()) return false;
  // The length test above keeps this subtraction from wrapping.
  text.remove_prefix(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    // Both sides are converted, so end may come in either case, but kept letters still differ by
    // case. An empty end matches every text.
    if (UpperCharOfName(text[i]) != UpperCharOfName(end[i])) return false;
  }
  return true;
}

}  // namespace names
