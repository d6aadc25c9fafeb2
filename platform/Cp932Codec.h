// SPDX-License-Identifier: GPL-3.0-or-later
// The CP932 encoder of each system, for Cp932FromText, which adds what Windows writes beyond the table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The CP932 bytes of a text by the system's table alone (POSIX: iconv; Windows: code page 932 without best fit);
// nothing when a character has no code of its own there (no look-alike).
std::optional<std::string> Cp932FromTextOnly(std::u16string_view text);

}  // namespace platform
