// SPDX-License-Identifier: GPL-3.0-or-later
// The small interface every window of the program offers: load, unload, font and tooltips.
#pragma once

namespace kit {

class CommonWindow {
public:
  virtual ~CommonWindow() = default;
  // The window's own load: restores its position, applies the font, sets captions and tooltips. Returns false
  // when the load failed (for example a stored position that is not a number); the caller then shows the
  // window's fixed failure message and ends the program.
  virtual bool LoadWindow() = 0;
  // The window's own unload at shutdown: saves its position (and whatever else it keeps).
  virtual void UnloadWindow() = 0;
  // The Options font onto the window and its listed controls, then its layout pass where it has one.
  virtual void SetFontData() = 0;
  // Tooltips from their message ids when true, all empty otherwise. Windows without tooltips ignore it.
  virtual void SetToolTip(bool blnToolTip) { (void)blnToolTip; }
};

}  // namespace kit
