// SPDX-License-Identifier: GPL-3.0-or-later
// Canonical composition (NFC) of the combining sequences of a name, as a Mac's decomposed names need.
#pragma once

#include "PathStyle.h"

#include <string>

namespace names {

// The canonical composition of first followed by second, or 0 when the pair does not compose (Hangul included).
char32_t ComposedPair(char32_t first, char32_t second) noexcept;

// The text with every combining sequence (a letter and the marks after it, Latin, kana, Hangul jamo) in its
// canonical composed form; a character with no mark after it keeps its code point, so CJK compatibility
// ideographs stay as they are, and so do lone surrogates (the bytes of a name that is not UTF-8).
std::u16string ComposeSequences(std::u16string text);

// The new full path for NFC正規化: the whole name, extension included, composed; the folder as it is.
std::u16string NfcName(const std::u16string& path, PathStyle style);

}  // namespace names
