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
  // Not buttons and not values of AutoExe: the repairs of Japanese names, run from the pop-up menus and the CLI.
  SjisRepair = 7,      // 文字コード修復（Shift_JIS→UTF-8）: a name in CP932 bytes (POSIX only)
  EucJpRepair = 8,     // 文字コード修復（EUC-JP→UTF-8）: a name in EUC-JP bytes (POSIX only)
  MojibakeRepair = 9,  // 文字化け修復: UTF-8 read as CP932 and saved again as UTF-8
  Nfc = 10,            // NFC正規化: combining sequences composed
};

// The seven conversion buttons, 0 to 6.
inline constexpr int kConvModeCount = 7;

// The mode of a button index or a stored AutoExe; nothing outside 0 to 6 (such a value converts to no name).
constexpr std::optional<ConvMode> ConvModeFromIndex(int index) {
  if (index < 0 || index >= kConvModeCount) return std::nullopt;
  return static_cast<ConvMode>(index);
}

// The repairs, which also take folders (with --recursive) and which a name with stray bytes may need.
constexpr bool IsRepair(ConvMode mode) {
  return mode == ConvMode::SjisRepair || mode == ConvMode::EucJpRepair || mode == ConvMode::MojibakeRepair ||
         mode == ConvMode::Nfc;
}

// The mode of any ConvMode value: the seven buttons and the repairs; nothing for another value.
constexpr std::optional<ConvMode> ConvModeFromValue(int value) {
  if (value >= 0 && value <= static_cast<int>(ConvMode::Nfc)) return static_cast<ConvMode>(value);
  return std::nullopt;
}

}  // namespace core
