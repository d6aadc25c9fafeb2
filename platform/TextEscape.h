// SPDX-License-Identifier: GPL-3.0-or-later
// The escapes that keep any text on one line of a UTF-8 file and bring it back exactly (settings, journals).
#pragma once

#include <optional>
#include <string>

namespace platform {

// Escapes, written where needed:
//   \\  a backslash            \n  line feed (LF)       \r  carriage return (CR)     \t  tab
//   \s  a blank (written only for a blank at the start or the end of a text, where it would be trimmed)
//   \uXXXX  the UTF-16 code unit XXXX (four hex digits), written for the other control characters (U+0000 to
//           U+001F, U+007F), for surrogates that do not form a pair (bytes of a name that are not UTF-8), and,
//           when `name` is true, for the characters = [ ] ; # that would change an INI line's meaning.
// The result is valid UTF-8 and holds no tab and no line break.
std::string EscapedText(const std::u16string& text, bool name);
// The same onto the end of `bytes`, for a record built of many fields.
void AppendEscapedText(std::string& bytes, const std::u16string& text, bool name);

// The text as a person reads it where the bytes of a name must show (the clipboard, messages): each byte that is
// not UTF-8 (carried as U+DC80 to U+DCFF) as \xNN with two upper-case hex digits, any other lone surrogate as
// \uXXXX; everything else as it is. Never a '?' for what cannot be shown.
std::u16string ReadableText(const std::u16string& text);

// The text of escaped UTF-8, or nothing when the bytes are not UTF-8 or an escape is bad.
std::optional<std::u16string> UnescapedText(const std::string& bytes);

}  // namespace platform
