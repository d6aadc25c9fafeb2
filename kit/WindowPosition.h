// SPDX-License-Identifier: GPL-3.0-or-later
// The window-position family: twips, the probe, defaults, bounds, restore and save of every window.
#pragma once

#include <string>

class QWidget;

namespace core {
class Session;
}

namespace kit {

struct PositionSpec {
  std::u16string prefix;  // "Main_", "InDir_", ... "MenuMente_"; its "Left" key is the window's probe
  bool sized = false;     // Width and Height are kept too
  bool bounds = false;    // left/top outside the screen become 1000 (the main window and the four dialogs)
  double defLeft = 1000, defTop = 1000, defWidth = 0, defHeight = 0;  // defaults; panes use their placement
  bool useCurrentAsDefault = false;                                   // panes: the current placement is the default
  // The main window: its width and height lower limits (below 2000 / 500 become 8000) and Main_WindowState
  // (read after the extents; written first, the extents then only in the normal state).
  bool mainWindow = false;
};
// Saving stops at the first failed write for the main window and the panes; the dialogs (bounds set, not the
// main window) go on key by key.

// Twips (1/1440 inch) against the widget's screen's logical dots per inch (the primary screen for nullptr).
int TwipsToPixelsX(double twips, const QWidget* widget);
int TwipsToPixelsY(double twips, const QWidget* widget);
double PixelsToTwipsX(int pixels, const QWidget* widget);
double PixelsToTwipsY(int pixels, const QWidget* widget);
// The extent of the virtual desktop in twips, the bounds of a stored left and top.
double ScreenWidthTwips(const QWidget* widget);
double ScreenHeightTwips(const QWidget* widget);

// Restores a window's place from the store (probe under "Morvane2", else "Pelkora's Soft"); false when a stored
// value is not a number (the window's load then fails).
bool RestorePosition(QWidget& window, core::Session& session, const PositionSpec& place);
// Writes the window's place under "Pelkora's Soft". Left and top are the window's place including its frame,
// width and height its extent inside the frame (a pane's extent includes its title bar).
void SavePosition(const QWidget& window, core::Session& session, const PositionSpec& place);

}  // namespace kit
