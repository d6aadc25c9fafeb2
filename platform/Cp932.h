// SPDX-License-Identifier: GPL-3.0-or-later
// Reading names written in CP932 (Shift_JIS as Windows writes it), as archives made on Windows leave them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
// Names on Windows are UTF-16 and never hold CP932 bytes: there is nothing to repair.
inline constexpr bool kCp932Names = false;
#else
inline constexpr bool kCp932Names = true;

// The text of bytes in CP932, decoded by the C library's iconv; nothing when the bytes are not valid CP932 (an
// unassigned code, a lead byte without its trail byte) or the C library cannot convert from CP932.
std::optional<std::u16string> TextFromCp932(std::string_view bytes);
#endif

}  // namespace platform
