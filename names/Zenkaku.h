// SPDX-License-Identifier: GPL-3.0-or-later
// Full-width conversion of a file's base name (half-width katakana with voiced marks merged).
#pragma once

#include "PathStyle.h"

#include <string>

namespace names {

struct ZenkakuResult {
  std::u16string text;        // the converted character(s)
  bool nextConsumed = false;  // the following character (a voiced mark) was merged into text
};

std::u16string ZenkakuName(const std::u16string& path, bool dblExp, PathStyle style = NativeStyle);
std::u16string ZenkakuString(const std::u16string& text);
// c with the character after it; next is u'\0' at the end of the text.
ZenkakuResult ZenkakuChar(char16_t c, char16_t next);

}  // namespace names
