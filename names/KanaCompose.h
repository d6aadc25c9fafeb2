// SPDX-License-Identifier: GPL-3.0-or-later
// Composition of kana written with a combining voiced or semi-voiced sound mark (as macOS stores names).
#pragma once

#include <string>

namespace names {

// The one character that base followed by mark (U+3099 or U+309A) composes to, or 0 when the pair has none.
char16_t ComposedKana(char16_t base, char16_t mark) noexcept;

// The text with every kana + U+3099/U+309A pair that has a composed form replaced by it; every other character,
// a mark with nothing to compose with among them, stays as it is.
std::u16string ComposeKana(std::u16string text);

}  // namespace names
