// SPDX-License-Identifier: GPL-3.0-or-later
// frmDefault: the default folder dialog (a drive list, a folder list, an on/off switch and a caption).
#pragma once

#include "dialogs/PlacedDialog.h"
#include "kit/CommonWindow.h"

#include <QDialog>

#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace core {
class Session;
}
namespace kit {
class DriveList;
class FolderList;
}  // namespace kit

namespace dialogs {

// Calling contract, in this order:
// 1. set pstr_lblDrive_Caption, pstr_cbxDrive_Hint, pblnYukoMukouOk, pblnDiskFreeOk, pstr_drvDrive_Hint,
//    pstr_dlbDir_Hint, pstr_txtDir_Hint, and pstr_InDir (the folder pane's DirName, for the pop-up item);
// 2. write DirName(...), then Yuko(...);
// 3. exec();
// 4. when pblnOk is true, read DirName() and Yuko(); otherwise ignore the dialog.
// The configuration stays in the hidden dialog between showings; set it again before each one.
class frmDefault : public PlacedDialog {
  Q_OBJECT

public:
  frmDefault(core::Session& session, QWidget* parent = nullptr);

  bool LoadWindow() override;   // false: show "Morvane2 frmDefault Form_Load ERR" and end
  void SetFontData() override;  // ends with the layout pass
  void SetToolTip(bool blnToolTip) override;
  // Re-reads the drives and the folder list and refreshes the path text and the label.
  void RefreshForm();

  // The folder shown, long and in true case; empty when that fails.
  std::u16string DirName() const;
  // Moves both lists to the folder; a folder that cannot be shown gives the process's current folder.
  void DirName(const std::u16string& strDirName);
  // True exactly when the on/off switch is checked.
  bool Yuko() const;
  void Yuko(bool blnYuko);

  bool pblnOk = false;  // true when the user left with the set button
  std::u16string pstr_lblDrive_Caption;
  std::u16string pstr_cbxDrive_Hint;
  std::u16string pstr_drvDrive_Hint;
  std::u16string pstr_dlbDir_Hint;
  std::u16string pstr_txtDir_Hint;
  bool pblnYukoMukouOk = true;  // the on/off switch is offered
  bool pblnDiskFreeOk = true;   // the label carries the selected drive's free space
  std::u16string pstr_InDir;    // what the pop-up item "copy the folder pane's folder" copies

  // The controls, by their design names.
  QWidget* pnlDefault;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QCheckBox* cbxDrive;
  QLabel* lblDrive;
  kit::DriveList* drvDrive;
  kit::FolderList* dlbDir;
  QLineEdit* txtDir;
  QMenu* mnuPopup;
  QAction* mnuInDir;
  QAction* mnuTmp;

protected:
  void showEvent(QShowEvent* event) override;  // Form_Activate
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Form_Activate();
  void Form_Resize();
  void btnOK_Click();
  void btnCancel_Click();
  void cbxDrive_Click();
  void drvDrive_Change();
  void dlbDir_Change();
  void mnuInDir_Click();
  void mnuTmp_Click();
  void PopUp(const QPoint& globalPosition);
  void EnableOk();
  void DirEnabledChange();
  void DirDispChange();
  void PlaceFixedControls();
};

}  // namespace dialogs
