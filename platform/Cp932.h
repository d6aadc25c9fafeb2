// SPDX-License-Identifier: GPL-3.0-or-later
// Reading names written in CP932 (Shift_JIS as Windows writes it) or EUC-JP, as archives made on Windows and old
// Unix servers leave them, and writing text back to CP932 bytes (for names that were read as CP932 once too often).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
// Names on Windows are UTF-16 and never hold CP932 or EUC-JP bytes: there is nothing to repair.
inline constexpr bool kCp932Names = false;
#else
inline constexpr bool kCp932Names = true;

// The text of bytes in EUC-JP, decoded by the C library's iconv as "EUC-JP-MS" (Microsoft's variant, with the NEC
// and IBM extensions) where it has that, as "EUC-JP" otherwise; nothing when the bytes are not valid EUC-JP (a C1
// control, which EUC-JP-MS lets through, counts as not valid).
std::optional<std::u16string> TextFromEucJp(std::string_view bytes);
#endif

// The text of bytes in CP932; nothing when the bytes are not valid CP932 (an unassigned code, a lead byte without
// its trail byte) or the system cannot convert from CP932.
std::optional<std::u16string> TextFromCp932(std::string_view bytes);

// The same as Windows reads it, where the single bytes 80, A0, FD, FE and FF are U+0080 and U+F8F0 to U+F8F3: the
// text a name in UTF-8 was given when Windows read it as CP932.
std::optional<std::u16string> TextFromWindowsCp932(std::string_view bytes);

// The CP932 bytes of a text, U+0080 and U+F8F0 to U+F8F3 as 80, A0, FD, FE and FF as Windows writes them; nothing when
// a character has no CP932 code (no best fit, no '?').
std::optional<std::string> Cp932FromText(std::u16string_view text);

}  // namespace platform
