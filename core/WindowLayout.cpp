// SPDX-License-Identifier: GPL-3.0-or-later
// The layout arithmetic of the windows in twips.
#include "core/WindowLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {

namespace {

// Extents are held in 32 bits: a 16-bit extent would stop the layout on frames wider than 32767 twips (about
// 2200 pixels at 96 dots per inch), which today's screens reach.
int WholeTwips(double value) {
  const double rounded = RoundHalfEven(value);
  // Tested before the limits because NaN compares false with both and would reach the cast. An
  // infinity also gives 0, not a limit.
  if (!std::isfinite(rounded)) return 0;
  if (rounded > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (rounded < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

}  // namespace

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction < 0.5) return lower;
  if (fraction > 0.5) return lower + 1;
  // Exactly half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
  // -3, which is odd, so the result is -2.
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

PaneTiling TilePanes(double clientWidth, double clientHeight) {
  // The sizes are rounded once and the positions are multiples of them, so neighbouring panes meet
  // exactly. The sum may miss the client size slightly: a width of 1001 gives two columns of 500.
  const int w = WholeTwips(clientWidth / 2);
  const int h = WholeTwips(clientHeight / 3);
  PaneTiling tiling;
  tiling.inDir = {0, 0, w, h};
  tiling.inFile = {0, h, w, h};
  tiling.file = {0, 2 * h, w, h};
  tiling.status = {w, 0, w, 2 * h};
  tiling.outFile = {w, 2 * h, w, h};
  return tiling;
}

std::optional<int> CancelButtonLeft(double clientWidth, double cancelWidth) {
  const int x = WholeTwips(clientWidth - 60 - cancelWidth);
  if (x > 0) return x;
  return std::nullopt;
}

double BoundLeftTop(double value, double screenExtent) {
  // A value out of range becomes 1000, not the nearest edge; one equal to screenExtent is kept.
  if (value < 0 || value > screenExtent) return 1000;
  return value;
}

PixelRect FitIntoArea(const PixelRect& window, const PixelRect& area) {
  PixelRect fitted = window;
  fitted.width = std::min(window.width, area.width);
  fitted.height = std::min(window.height, area.height);
  // The far edge first, then the near one: where both cannot hold, the title bar's corner stays on the screen.
  fitted.left = std::max(std::min(window.left, area.left + area.width - fitted.width), area.left);
  fitted.top = std::max(std::min(window.top, area.top + area.height - fitted.height), area.top);
  return fitted;
}

double BoundMainWidth(double width) { return width < 2000 ? 8000 : width; }

double BoundMainHeight(double height) { return height < 500 ? 8000 : height; }

FillLayout PaneFill(double innerWidth, double innerHeight, double reserved) {
  FillLayout layout;
  const int a = WholeTwips(innerWidth - 120);
  const int b = WholeTwips(innerHeight - 120 - reserved);
  // The width decides whether anything is laid out. When only the height is too small, move and
  // width are still set and height keeps its initial value.
  if (a <= 0) return layout;
  layout.move = true;
  layout.width = a;
  if (b > 0) layout.height = b;
  return layout;
}

bool FontChoiceDiffers(const FontChoice& choice, const std::u16string& fontName, std::int16_t fontSize, bool bold,
                       bool italic) {
  // The chosen size is compared unrounded, so 9.5 differs from a stored 10 although
  // FontSizeFromChoice turns it into 10.
  return choice.size != static_cast<double>(fontSize) || choice.name != fontName || choice.bold != bold ||
         choice.italic != italic;
}

std::int16_t FontSizeFromChoice(double points) {
  const double rounded = RoundHalfEven(points);
  // Written as a negation so that NaN, too, gives 1.
  if (!(rounded >= 1)) return 1;
  if (rounded > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(rounded);
}

}  // namespace core
