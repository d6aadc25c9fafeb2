// SPDX-License-Identifier: GPL-3.0-or-later
// The default folder dialog's layout pass in twips: drive list, folder list and path text below the label.
#pragma once

#include "core/WindowLayout.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace dialogs {

struct DefaultLayoutInput {
  double clientWidth = 0;
  double clientHeight = 0;
  double panelHeight = 615;  // pnlDefault
  double labelTop = 720;     // lblDrive
  double labelHeight = 195;
  double driveHeight = 315;  // drvDrive, its own height
  double textHeight = 375;   // txtDir, kept
};

struct DefaultLayoutResult {
  double left = 60;
  int width = 0;  // of all three
  double driveTop = 0;
  double listTop = 0;
  std::optional<int> listHeight;  // nothing: the folder list keeps its height
  double textTop = 0;
};

// w = client width - 120 and h = client height - panel - 300 - drive - text - label, each rounded half to even
// and held in 16 bits. Nothing moves when w <= 0 or when a figure does not fit 16 bits. The text box's bottom
// edge ends 15 twips above the client area's bottom with the designed label top and panel height, also when
// h <= 0 puts it over the folder list.
inline std::optional<DefaultLayoutResult> DefaultLayout(const DefaultLayoutInput& in) {
  const double w = core::RoundHalfEven(in.clientWidth - 120);
  const double h =
      core::RoundHalfEven(in.clientHeight - in.panelHeight - 300 - in.driveHeight - in.textHeight - in.labelHeight);
  constexpr double low = std::numeric_limits<std::int16_t>::min(), high = std::numeric_limits<std::int16_t>::max();
  if (!(w >= low && w <= high && h >= low && h <= high)) return std::nullopt;
  if (w <= 0) return std::nullopt;
  DefaultLayoutResult out;
  out.width = static_cast<int>(w);
  out.driveTop = in.labelTop + in.labelHeight + 60;
  out.listTop = out.driveTop + in.driveHeight + 60;
  if (h > 0) out.listHeight = static_cast<int>(h);
  out.textTop = out.listTop + h + 60;
  return out;
}

}  // namespace dialogs
