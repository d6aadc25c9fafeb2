// SPDX-License-Identifier: GPL-3.0-or-later
// The folder pane: the drive list, the folder list and the shortened folder text; every change of folder goes
// to the file pane. It keeps the start-up folder settings and up to ten folder aliases in its pop-up menu.
#pragma once

#include "core/ConvMode.h"

#include "core/FolderAliases.h"
#include "kit/InputBox.h"
#include "ui/PaneWindow.h"

#include <array>
#include <string>
#include <vector>

class QAction;
class QLineEdit;

namespace kit {
class DriveList;
class FolderList;
}  // namespace kit

namespace ui {

class mdiInDir : public PaneWindow {
  Q_OBJECT
public:
  mdiInDir(core::Session& session, PaneHost& host);

  static PaneSpec MakeSpec();

  // The pane's current folder, long and in true case; empty when there is none.
  std::u16string DirName() const;
  // Opens the folder; one that cannot be opened gives the process's current folder, without a message.
  void DirName(const std::u16string& strDirName);
  // Re-reads the drives and the folder, then passes the folder on as after a change.
  void RefreshForm();

  void SetToolTip(bool blnToolTip) override;
  void Form_Resize() override;
  QWidget* FirstFocus() override;

  void mnuRefresh_Click();
  void mnuAdd_Click();
  void mnuAddDir_Click(int index);
  void mnuMente_Click();
  // A repair of the shown folder and everything under it (the frame asks first).
  void RepairClick(core::ConvMode mode);

  const core::FolderAliases& Aliases() const { return m_aliases; }

  // The start-up folder settings; the default folder command edits them, the pane loads and saves them.
  std::u16string Dir_In;
  bool Dir_In_Yuko = true;

  // The alias name's input box (tests replace it).
  kit::InputBoxFunction InputBox;

  kit::DriveList* drvDrive = nullptr;
  kit::FolderList* dlbDir = nullptr;
  QLineEdit* txtDir = nullptr;
  QAction* mnuRefresh = nullptr;
  QAction* mnuAdd = nullptr;
  QAction* mnuMente = nullptr;
  QAction* mnuBar = nullptr;
  std::array<QAction*, core::FolderAliases::kSlots> mnuAddDir{};
  // The repairs of the shown folder's tree, in the order of core::OfferedRepairs.
  std::vector<QAction*> mnuRepair;

protected:
  std::vector<QWidget*> FontControls() override;
  void SetCaptions() override;
  bool LoadData() override;   // the start-up folder, also during a silent run
  bool LoadExtra() override;  // the aliases
  void SaveExtra() override;  // the start-up folder settings, the folder at exit, the aliases
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void drvDrive_Change();
  void dlbDir_Change();
  void SetDirText();
  // The alias items, the separator and the add and maintenance items as the table now stands.
  void ShowAliases();
  void FitControlHeights();

  core::FolderAliases m_aliases;
  std::u16string m_application;  // where the folder keys were read (probe InDir_Left)
};

}  // namespace ui
