// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane: the undo command of the (L)og menu, which takes back the most recent run through its journal.
#include "ui/frmMorvane.h"

#include "core/Session.h"
#include "core/UserInterface.h"
#include "core/journal/JournalRunLog.h"
#include "core/journal/JournalUndo.h"
#include "core/res/resOwn.h"
#include "kit/WaitCursor.h"

#include <QAction>

namespace ui {

void frmMorvane::UpdateUndoEnabled() {
  m_undoable = core::LastUndoableRun().has_value();
  ShowUndoEnabled();
}

void frmMorvane::ShowUndoEnabled() {
  if (mnuLogUndo) mnuLogUndo->setEnabled(!m_running && m_undoable);
}

void frmMorvane::mnuLogUndo_Click() {
  if (m_running) return;
  const std::optional<core::RunSummary> run = core::LastUndoableRun();
  if (!run) {
    UpdateUndoEnabled();
    return;
  }
  if (!m_session.ui.Question(core::UndoQuestion(run->toUndo))) return;
  core::UndoReport report;
  {
    const kit::WaitCursor wait;
    report = core::UndoLastRunLogged(m_session);
  }
  if (const std::u16string refusal = core::UndoRefusalMessage(report); !refusal.empty()) {
    m_session.ui.Message(refusal);
  }
  // Names in the file pane's folder may have changed back.
  FilePaneRefresh();
  UpdateUndoEnabled();
}

}  // namespace ui
