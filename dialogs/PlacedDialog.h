// SPDX-License-Identifier: GPL-3.0-or-later
// PlacedDialog: what the Options, default-folder and alias dialogs share: their place kept in the settings and
// the Options font on the dialog and its controls.
#pragma once

#include "kit/CommonWindow.h"
#include "kit/WindowPosition.h"

#include <QDialog>

#include <initializer_list>

namespace core {
class Session;
}

namespace dialogs {

class PlacedDialog : public QDialog, public kit::CommonWindow {
public:
  // A title bar without buttons; the place is read at load and kept at unload under `place`.
  PlacedDialog(core::Session& session, kit::PositionSpec place, QWidget* parent);

  // The place kept in the settings.
  void UnloadWindow() override;

protected:
  // The place from the settings; false when it cannot be read.
  bool RestorePlace();
  // The Options font on the dialog and on these controls.
  void SetOptionsFont(std::initializer_list<QWidget*> controls);

  core::Session& m_session;

private:
  kit::PositionSpec m_place;
};

}  // namespace dialogs
