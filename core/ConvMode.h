// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion modes: the index of the seven conversion buttons and the value of the setting AutoExe.
#pragma once

#include <cstdint>
#include <optional>

namespace core {

enum class ConvMode : std::int16_t {
  Upper = 0,
  UpperUnlessLfn = 1,
  Lower = 2,
  Sfn = 3,
  Name83 = 4,
  Zenkaku = 5,
  Hankaku = 6,
  // Not a button and not a value of AutoExe: the Shift_JIS repair, run from the target list's menu and the CLI.
  SjisRepair = 7,
};

// The seven conversion buttons, 0 to 6.
inline constexpr int kConvModeCount = 7;

// The mode of a button index or a stored AutoExe; nothing outside 0 to 6 (such a value converts to no name).
constexpr std::optional<ConvMode> ConvModeFromIndex(int index) {
  if (index < 0 || index >= kConvModeCount) return std::nullopt;
  return static_cast<ConvMode>(index);
}

}  // namespace core
