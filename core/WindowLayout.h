// SPDX-License-Identifier: GPL-3.0-or-later
// The layout arithmetic of the windows in twips: rounding, tiling, the cancel button, bounds, font sizes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// A whole number with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
double RoundHalfEven(double value);

struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TwipsRect&) const = default;
};

// The five panes tiled over a client area of W x H twips (the Resize option): w = W / 2 and h = H / 3, rounded
// half to even; the left column holds the folder, file and target panes, the right one the run log (two rows)
// over the renamed-files pane.
struct PaneTiling {
  TwipsRect inDir, inFile, file, status, outFile;
};
PaneTiling TilePanes(double clientWidth, double clientHeight);

// The cancel button's left edge, W - 60 - its width, rounded; nothing when that is not positive (it stays).
std::optional<int> CancelButtonLeft(double clientWidth, double cancelWidth);

// A stored left or top outside 0 .. the screen's extent (both ends included) becomes 1000.
double BoundLeftTop(double value, double screenExtent);
// The main window's lower limits: a width below 2000 or a height below 500 becomes 8000.
double BoundMainWidth(double width);
double BoundMainHeight(double height);

// A window's outer rectangle (its frame included, in pixels) fitted into a screen's available area: shrunk to the
// area where it is larger, then moved just far enough to lie inside it; one that fits stays as it is.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};
PixelRect FitIntoArea(const PixelRect& window, const PixelRect& area);

// A list that fills a pane with a 60-twip margin, leaving `reserved` twips at the bottom for a row of buttons
// and their gap (a = W - 120, b = H - 120 - reserved). Nothing moves when a <= 0; the height is kept when b <= 0.
struct FillLayout {
  bool move = false;
  int left = 60, top = 60, width = 0;
  std::optional<int> height;
};
FillLayout PaneFill(double innerWidth, double innerHeight, double reserved = 0);

// What the font dialog returned, compared with the Options font as the font command does.
struct FontChoice {
  std::u16string name;
  double size = 0;
  bool bold = false;
  bool italic = false;
};
// True when the dialog's size (as a real), name (exact), bold or italic differ from the stored font.
bool FontChoiceDiffers(const FontChoice& choice, const std::u16string& fontName, std::int16_t fontSize, bool bold,
                       bool italic);
// The size stored for a chosen point size: rounded half to even, limited to 1 .. 32767.
std::int16_t FontSizeFromChoice(double points);

}  // namespace core
