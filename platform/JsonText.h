// SPDX-License-Identifier: GPL-3.0-or-later
// Texts and names as JSON values, for output that scripts read.
#pragma once

#include <string>

namespace platform {

// A JSON string of the text, in UTF-8 with the quotes, backslashes and control characters escaped.
std::string JsonString(const std::u16string& text);

// A name as JSON: a string where the name is Unicode text; otherwise, where the system's name holds bytes that
// are not UTF-8 (POSIX) or a lone surrogate (Windows), the object {"bytes": "<hex>"} of the name as the system
// stores it (POSIX: its bytes; Windows: its UTF-16LE code units), so that no name is lost or ambiguous.
std::string JsonName(const std::u16string& text);

}  // namespace platform
