// SPDX-License-Identifier: GPL-3.0-or-later
// frmMenuMente: the folder alias maintenance dialog (rename, reorder and delete up to ten aliases).
#pragma once

#include "dialogs/PlacedDialog.h"
#include "kit/CommonWindow.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace core {
class Session;
}

namespace dialogs {

// Calling contract of the folder pane:
// 1. Set_Menu(i, name, folder) for every alias from 0 up, then Set_Menu(i, u"", u"") for the rest up to 9;
// 2. pstr_Me_Caption = the pane's caption (the dialog appends "のエリアスメンテナンス");
// 3. exec();
// 4. when pblnOk is true, read MenuCount() and Get_Menu(i, ...) for i = 0 to MenuCount(); otherwise keep the
//    aliases as they were.
// The dialog edits its own copy; only the aliases up to the first incomplete slot are shown and handed back.
class frmMenuMente : public PlacedDialog {
  Q_OBJECT

public:
  static constexpr int kSlots = 10;

  // The rename command's input box: prompt, title, proposed answer; nothing when cancelled.
  using InputBoxFunction = std::function<std::optional<std::u16string>(
      const std::u16string& prompt, const std::u16string& title, const std::u16string& proposed)>;

  frmMenuMente(core::Session& session, QWidget* parent = nullptr);

  bool LoadWindow() override;  // false: show "frmMenuMente Form_Load ERR" and end
  // The Options font, applied at load only: the font command leaves this dialog in its start-up font.
  void SetFontData() override;
  void SetToolTip(bool blnToolTip) override;

  // Slot 0 to 9; another index is ignored.
  void Set_Menu(std::int16_t intIndex, const std::u16string& strName, const std::u16string& strDir);
  // Name and folder of entry intIndex of the list; two empty strings outside the list.
  void Get_Menu(std::int16_t intIndex, std::u16string& strName, std::u16string& strDir) const;
  // The index of the last alias in the list: -1 with none, 9 with ten.
  std::int16_t MenuCount() const;

  bool pblnOk = false;             // true when the user left with the set button
  std::u16string pstr_Me_Caption;  // the caller's part of the caption

  // Replaces the input box (tests); the default asks with QInputDialog.
  InputBoxFunction InputBox;

  // The controls, by their design names.
  QLineEdit* txtDir;
  QListWidget* lbxMenu;
  QPushButton* btnUp;
  QPushButton* btnDown;
  QPushButton* btnDel;
  QPushButton* btnDelAll;
  QPushButton* btnName;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;  // Form_Activate
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Form_Activate();
  void btnOK_Click();
  void btnCancel_Click();
  void btnName_Click();
  void btnUp_Click();
  void btnDown_Click();
  void btnDel_Click();
  void btnDelAll_Click();
  void lbxMenu_Click();
  void MenteEnabledChange();
  void MoveEntry(int from, int to);
  void SelectEntry(int index);
  int SelectedEntry() const;
  void PlaceControls();

  std::array<std::u16string, kSlots> strMenteName;
  std::array<std::u16string, kSlots> strMenteDir;
};

}  // namespace dialogs
