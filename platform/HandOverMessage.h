// SPDX-License-Identifier: GPL-3.0-or-later
// The message by which a second start hands its paths to the open window, the same on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "MV2H", the byte count of what follows (4 bytes, little-endian), then each path's UTF-16 code units,
// little-endian, each path ended by U+0000. The answer is one byte: 'y' when the paths were taken, else 'n'.
inline constexpr std::size_t kHandOverHeaderSize = 8;
// More than a thousand paths of the longest length: the list takes no more anyway.
inline constexpr std::uint32_t kHandOverMostBytes = 64u << 20;
inline constexpr char kHandOverTaken = 'y';
inline constexpr char kHandOverRefused = 'n';

std::string HandOverMessage(const std::vector<std::u16string>& paths);

// The body's byte count from a header of kHandOverHeaderSize bytes; nothing when it is not ours or too large.
std::optional<std::uint32_t> HandOverBodySize(std::string_view header);

// The paths of a whole body; false when it is not a list of non-empty paths each ended by U+0000.
bool HandOverBodyPaths(std::string_view body, std::vector<std::u16string>& paths);

}  // namespace platform
