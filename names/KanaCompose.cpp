// SPDX-License-Identifier: GPL-3.0-or-later
// Kana composition from the canonical compositions of the Unicode character data.
#include "KanaCompose.h"

#include "Nfc.h"

#include <algorithm>

namespace names {

namespace {

constexpr char16_t kVoicedMark = u'\u3099';
constexpr char16_t kSemiVoicedMark = u'\u309A';
bool IsMark(char16_t c) { return c == kVoicedMark || c == kSemiVoicedMark; }

}  // namespace

char16_t ComposedKana(char16_t base, char16_t mark) noexcept {
  if (!IsMark(mark)) return 0;
  return static_cast<char16_t>(ComposedPair(base, mark));
}

std::u16string ComposeKana(std::u16string text) {
  // Most names hold no combining mark: they pass through without a copy.
  if (std::none_of(text.begin(), text.end(), IsMark)) return text;
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t composed = i + 1 < text.size() ? ComposedKana(text[i], text[i + 1]) : char16_t{0};
    if (composed != 0) {
      // out never runs ahead of i, so writing here destroys no unit still to be read.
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
