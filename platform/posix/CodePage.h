// SPDX-License-Identifier: GPL-3.0-or-later
// Text in a named character set, the work behind CodePageFromText (separate so tests need no installed locale).
#pragma once

#include <string>

namespace platform::posix {

// The text in the character set (an iconv name such as "EUC-JP"); characters the set lacks become '?', and the
// lone surrogates that carry the bytes of a name that was not UTF-8 become those bytes again. UTF-8, the C
// locale's ASCII and an unknown set all give UTF-8.
std::string TextInCharset(const std::u16string& text, const std::string& charset);

}  // namespace platform::posix
