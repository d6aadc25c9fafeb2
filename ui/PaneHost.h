// SPDX-License-Identifier: GPL-3.0-or-later
// PaneHost: what a pane needs of the frame it sits in, and of the other panes through it.
#pragma once

#include "core/ConvMode.h"

#include <string>

namespace dialogs {
class frmMenuMente;
}

namespace ui {

// The frame implements it; the panes know the frame and each other only through it.
class PaneHost {
public:
  virtual ~PaneHost() = default;

  // A pane's load failed: its message is shown and the program ends without saving.
  virtual void WindowLoadFailed(const std::u16string& message) = 0;
  virtual bool IsNormalState() const = 0;
  // An interactive run is under way.
  virtual bool Running() const = 0;
  // A pane's Menu_Enabled flag changed.
  virtual void UpdateMenuBar() = 0;
  // The target list changed: the conversion buttons follow it.
  virtual void BtnEnabledChange() = 0;
  // The folder alias maintenance dialog, null before it is created.
  virtual dialogs::frmMenuMente* MenuMente() const = 0;

  // The other panes; each call does nothing while the pane it reaches does not exist.
  // The file pane's load; should it fail, that pane has ended the program with its own message.
  virtual void LoadFilePane() = 0;
  // The file pane lists this folder.
  virtual void ShowInFileFolder(const std::u16string& folder) = 0;
  // The folder pane opens this folder.
  virtual void ShowInDirFolder(const std::u16string& folder) = 0;
  // The keyboard focus moves to the target list, or to the run log.
  virtual void FocusTargets() = 0;
  virtual void FocusLog() = 0;
  // Tab or Shift+Tab past a pane's last or first control: on to the next pane or the button bar.
  virtual bool FocusNextPrevChild(bool next) = 0;
  // Runs a conversion over the target list as its button does; also one without a button (the Shift_JIS repair).
  virtual void RunConversion(core::ConvMode mode) = 0;
  // Repairs a folder and every name under it, after a question giving the count (the folder pane's pop-up).
  virtual void RunFolderRepair(core::ConvMode mode, const std::u16string& folder) = 0;
};

}  // namespace ui
