// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane: start-up (MDIForm_Load), the first activation and shutdown (MDIForm_QueryUnload).
#include "ui/frmMorvane.h"

#include "core/AutoRun.h"
#include "core/CommandLine.h"
#include "core/Options.h"
#include "core/Session.h"
#include "core/UserInterface.h"
#include "core/journal/JournalRunLog.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmDefault.h"
#include "dialogs/frmMenuMente.h"
#include "dialogs/frmOption.h"
#include "ui/HandOver.h"
#include "ui/mdiFile.h"
#include "ui/mdiInDir.h"
#include "ui/mdiInFile.h"
#include "ui/mdiOutFile.h"
#include "ui/mdiStatus.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPushButton>

namespace ui {

namespace {

const std::u16string kLoadError = u"Morvane2 frmMorvane MDIForm_Load ERR";

}  // namespace

// The same description serves RestorePosition in WindowSide and SavePosition in UnloadWindow, so
// the next start reads the position under the prefix it was written with.
kit::PositionSpec frmMorvane::Position() {
  kit::PositionSpec place;
  place.prefix = u"Main_";
  place.sized = true;
  place.bounds = true;
  place.defLeft = 1000;
  place.defTop = 1000;
  place.defWidth = 8000;
  place.defHeight = 8000;
  place.mainWindow = true;
  return place;
}

frmMorvane::LoadResult frmMorvane::MDIForm_Load() {
  core::AutoRunHooks hooks;
  hooks.loadPanes = [this] {
    CreatePanes();
    for (PaneWindow* pane : Panes()) pane->EnsureLoaded();
  };
  hooks.unloadPanes = [this] { UnloadSilentPanes(); };
  if (m_handOverOn) hooks.handOver = [this] { return HandOverPaths(m_session.argumentText); };
  if (core::StartUp(m_session, hooks) == core::StartUpResult::EndProgram) return LoadResult::EndProgram;

  WindowSide();
  if (m_programEnded) return LoadResult::Failed;
  m_windowed = true;
  if (m_handOverOn) ListenForHandOver();
  return LoadResult::Windowed;
}

// Two passes: each pane unloads while the others still exist, and only then are they all deleted.
void frmMorvane::UnloadSilentPanes() {
  for (PaneWindow* pane : Panes()) {
    if (pane) pane->UnloadWindow();
  }
  DeletePanes();
}

// Steps 1 to 10 of the window side of the load; a failed window ends it (m_programEnded).
void frmMorvane::WindowSide() {
  setWindowTitle(QString::fromStdU16String(resMorvane::ResText(resMorvane::id::kProgramCaption)));
  for (int i = 0; i < core::kConvModeCount; ++i) {
    const auto id = static_cast<std::int16_t>(resMorvane::id::kExeCaption + i);
    btnExe[i]->setText(QString::fromStdU16String(resMorvane::ResText(id)));
  }
  btnCancel->setText(QString::fromStdU16String(resAll::ResText(resAll::id::kCancelCaption)));
  SetToolTip(m_session.options.Tip);

  if (!LoadPanesHidden() || !LoadDialogs()) return;

  SetFontData();
  if (!kit::RestorePosition(*this, m_session, Position())) {
    WindowLoadFailed(kLoadError);
    return;
  }
  m_session.blnCancel = false;
  btnCancel->setEnabled(false);
  m_status->RefreshForm();
  core::LogRecovery(m_session.log, m_session.recovered);
  if (const std::u16string refusal = core::RecoveryRefusalMessage(m_session.recovered); !refusal.empty()) {
    m_session.ui.Message(refusal);
  }
  UpdateUndoEnabled();
  if (!m_session.argumentText.empty()) core::CommandLineSplit(m_session, m_session.argumentText);
  m_activated = false;
}

// Stops at the first pane that fails. m_programEnded is tested as well because one pane's load can
// trigger another's: mdiInDir::LoadData has the host load the file pane, and a failure there ends
// the program.
bool frmMorvane::LoadPanesHidden() {
  CreatePanes();
  for (PaneWindow* pane : Panes()) {
    if (!pane->EnsureLoaded() || m_programEnded) return false;
  }
  return true;
}

bool frmMorvane::LoadDialogs() {
  // frmAbout reports nothing when its load fails; the program goes on with it as it is.
  m_about = new dialogs::frmAbout(m_session, this);
  m_about->LoadWindow();

  m_default = new dialogs::frmDefault(m_session, this);
  // The same object under a second pointer, which mnuFont_Click uses to treat it as a plain
  // CommonWindow.
  m_defaultWindow = m_default;
  if (!m_default->LoadWindow()) {
    WindowLoadFailed(u"Morvane2 frmDefault Form_Load ERR");
    return false;
  }

  m_option = new dialogs::frmOption(m_session, this);
  if (!m_option->LoadWindow()) {
    WindowLoadFailed(u"Morvane2 frmOption Form_Load ERR");
    return false;
  }

  m_menuMente = new dialogs::frmMenuMente(m_session, this);
  m_menuMenteWindow = m_menuMente;
  if (!m_menuMente->LoadWindow()) {
    WindowLoadFailed(u"frmMenuMente Form_Load ERR");
    return false;
  }

  // Filled in only now, when all the panes and dialogs it points to have been created.
  dialogs::frmOption::ToolTipWindows tips;
  tips.frmDefault = m_default;
  tips.frmMenuMente = m_menuMente;
  tips.frmMorvane = this;
  tips.mdiInDir = m_inDir;
  tips.mdiInFile = m_inFile;
  tips.mdiFile = m_file;
  tips.mdiStatus = m_status;
  tips.mdiOutFile = m_outFile;
  m_option->SetToolTipWindows(tips);
  return true;
}

// Works once, for a window that loaded completely. The panes were loaded hidden; they are laid out
// by MDIForm_Resize before they are shown, and later activations return at the first test.
void frmMorvane::MDIForm_Activate() {
  if (m_activated || !m_windowed || m_programEnded) return;
  MDIForm_Resize();
  for (PaneWindow* pane : Panes()) pane->show();
  BtnEnabledChange();
  m_mdiArea->setActiveSubWindow(m_inDir);
  if (QWidget* focus = m_inDir->FirstFocus()) focus->setFocus();
  m_activated = true;
}

void frmMorvane::closeEvent(QCloseEvent* event) {
  // A run lets events through between files; unloading the panes under it would pull its lists away.
  if (m_running) {
    event->ignore();
    return;
  }
  // A load that failed or never opened a window closes without saving anything.
  if (m_windowed && !m_unloaded && !m_programEnded) UnloadWindow();
  event->accept();
}

void frmMorvane::UnloadWindow() {
  if (m_unloaded) return;
  // Set before the work starts, so that a second call, from closeEvent or elsewhere, returns at
  // once.
  m_unloaded = true;
  for (PaneWindow* pane : Panes()) {
    if (pane) pane->UnloadWindow();
  }
  for (kit::CommonWindow* dialog : Dialogs()) {
    if (dialog) dialog->UnloadWindow();
  }
  kit::SavePosition(*this, m_session, Position());
  core::OptionSave(m_session.store, m_session.options);
  // Comes last so that the position and the options just put into the store are included.
  m_session.store.Flush();
}

}  // namespace ui
