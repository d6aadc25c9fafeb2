// SPDX-License-Identifier: GPL-3.0-or-later
// frmOption: the Options dialog (silent run, half-width and double-extension switches, tiling, tooltips).
#pragma once

#include "core/ConvMode.h"
#include "dialogs/PlacedDialog.h"
#include "kit/CommonWindow.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;

namespace core {
class Session;
}

namespace dialogs {

// Calling contract: load once hidden (LoadWindow), then show modal with exec() from the Option command; nothing
// is handed back. The set button writes the controls into session.options (in memory only) and hides the
// dialog; the cancel button hides it and changes nothing. Every showing reads session.options anew.
class frmOption : public PlacedDialog {
  Q_OBJECT

public:
  // The windows whose tooltips follow a change of the Tip option, besides this dialog. They are called with
  // the new value in this order: frmDefault, frmMenuMente, frmOption (this one), frmMorvane, mdiInDir,
  // mdiInFile, mdiFile, mdiStatus, mdiOutFile. A null entry is skipped.
  struct ToolTipWindows {
    kit::CommonWindow* frmDefault = nullptr;
    kit::CommonWindow* frmMenuMente = nullptr;
    kit::CommonWindow* frmMorvane = nullptr;
    kit::CommonWindow* mdiInDir = nullptr;
    kit::CommonWindow* mdiInFile = nullptr;
    kit::CommonWindow* mdiFile = nullptr;
    kit::CommonWindow* mdiStatus = nullptr;
    kit::CommonWindow* mdiOutFile = nullptr;
  };

  frmOption(core::Session& session, QWidget* parent = nullptr);

  // Set once by the main window after it has loaded every window.
  void SetToolTipWindows(const ToolTipWindows& windows) { m_tipWindows = windows; }

  bool LoadWindow() override;  // false: show "Morvane2 frmOption Form_Load ERR" and end
  void SetFontData() override;
  void SetToolTip(bool blnToolTip) override;

  // The controls, by their design names.
  QCheckBox* ckbAuto;
  QFrame* pnlAuto;
  std::array<QRadioButton*, core::kConvModeCount> obtExe;  // index = the ConvMode of the silent run
  QCheckBox* ckbLog;
  QCheckBox* ckbHira;
  QCheckBox* ckbDblExp;
  QCheckBox* ckbResize;
  QCheckBox* ckbTip;
  QPushButton* btnInit;
  QPushButton* btnCancel;
  QPushButton* btnOk;

protected:
  void showEvent(QShowEvent* event) override;  // Form_Activate
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Form_Activate();
  void btnOK_Click();
  void btnCancel_Click();
  void btnInit_Click();
  void ckbAuto_Click();
  void EnableOk();
  void AutoVisibleChange();
  void SetOptionData();
  void GetOptionData();
  void InitOptionData();
  void PlaceControls();

  ToolTipWindows m_tipWindows;
};

}  // namespace dialogs
