// SPDX-License-Identifier: GPL-3.0-or-later
// Kana composition from a table generated from the Unicode character data.
#include "KanaCompose.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace names {

namespace {

struct KanaPair {
  char16_t base;
  char16_t mark;
  char16_t composed;
};

#include "KanaComposeTable.inc"

constexpr char16_t kVoicedMark = u'\u3099';
constexpr char16_t kSemiVoicedMark = u'\u309A';
bool IsMark(char16_t c) { return c == kVoicedMark || c == kSemiVoicedMark; }

constexpr bool PairsAscend() {
  for (std::size_t i = 1; i < std::size(kKanaPairs); ++i) {
    const KanaPair& before = kKanaPairs[i - 1];
    const KanaPair& after = kKanaPairs[i];
    if (before.base > after.base || (before.base == after.base && before.mark >= after.mark)) return false;
  }
  return true;
}
static_assert(PairsAscend(), "the search needs the rows in order");

}  // namespace

char16_t ComposedKana(char16_t base, char16_t mark) noexcept {
  if (!IsMark(mark)) return 0;
  const auto less = [](const KanaPair& pair, std::pair<char16_t, char16_t> key) {
    return pair.base < key.first || (pair.base == key.first && pair.mark < key.second);
  };
  const KanaPair* end = std::end(kKanaPairs);
  const KanaPair* found = std::lower_bound(std::begin(kKanaPairs), end, std::pair{base, mark}, less);
  if (found == end || found->base != base || found->mark != mark) return 0;
  return found->composed;
}

std::u16string ComposeKana(std::u16string text) {
  // Most names hold no combining mark: they pass through without a copy.
  if (std::none_of(text.begin(), text.end(), IsMark)) return text;
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t composed = i + 1 < text.size() ? ComposedKana(text[i], text[i + 1]) : char16_t{0};
    if (composed != 0) {
      text[out++] = composed;
      ++i;
    } else {
      text[out++] = text[i];
    }
  }
  text.resize(out);
  return text;
}

}  // namespace names
