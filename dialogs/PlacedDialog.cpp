// SPDX-License-Identifier: GPL-3.0-or-later
// PlacedDialog: the dialogs' place and font.
#include "dialogs/PlacedDialog.h"

#include "core/Session.h"
#include "kit/DialogFrame.h"
#include "kit/OptionsFont.h"

#include <utility>

namespace dialogs {

// Gives dialogs a title bar without buttons and keeps their place under one PositionSpec, used
// alike for saving and restoring so that both meet the same settings; the session must outlive the
// dialog.
PlacedDialog::PlacedDialog(core::Session& session, kit::PositionSpec place, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_session(session),
      m_place(std::move(place)) {
  kit::KeepWithoutWindowButtons(this);
}

void PlacedDialog::UnloadWindow() { kit::SavePosition(*this, m_session, m_place); }

bool PlacedDialog::RestorePlace() { return kit::RestorePosition(*this, m_session, m_place); }

void PlacedDialog::SetOptionsFont(std::initializer_list<QWidget*> controls) {
  const QFont font = kit::OptionsFont(m_session.options);
  setFont(font);
  // Set on each control too, so that one with a font of its own changes as well.
  for (QWidget* control : controls) control->setFont(font);
}

}  // namespace dialogs
