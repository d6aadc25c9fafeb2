// The seven conversions, numbered as the conversion buttons and the setting AutoExe number them.
#pragma once

#include <cstdint>
#include <optional>

namespace core {

enum class ConvMode : std::int16_t { Upper = 0, UpperUnlessLfn = 1, Lower = 2, Sfn = 3, Name83 = 4, Zenkaku = 5, Hankaku = 6 };

inline constexpr int kConvModeCount = 7;

// The conversion of a button index or a setting value; nothing outside 0 to 6.
inline std::optional<ConvMode> ConvModeFromIndex(int index) {
  if (index < 0 || index >= kConvModeCount) return std::nullopt;
  return static_cast<ConvMode>(index);
}

}  // namespace core
