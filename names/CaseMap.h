// SPDX-License-Identifier: GPL-3.0-or-later
// One-unit upper- and lower-case mapping of UTF-16 code units, from the Unicode simple case mappings.
#pragma once

namespace names {

// The simple upper-case form of c, or c itself when it has none that is a single UTF-16 unit.
char16_t UpperChar(char16_t c) noexcept;
// The simple lower-case form of c, or c itself when it has none that is a single UTF-16 unit.
char16_t LowerChar(char16_t c) noexcept;

}  // namespace names
