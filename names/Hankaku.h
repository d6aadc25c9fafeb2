// SPDX-License-Identifier: GPL-3.0-or-later
// Half-width conversion of a file's base name (voiced kana split into base and mark, hiragana optional).
#pragma once

#include "PathStyle.h"

#include <string>

namespace names {

std::u16string HankakuName(const std::u16string& path, bool dblExp, bool hira, PathStyle style = NativeStyle);
std::u16string HankakuString(const std::u16string& text, bool hira);
// One or two characters for c.
std::u16string HankakuChar(char16_t c, bool hira);

}  // namespace names
