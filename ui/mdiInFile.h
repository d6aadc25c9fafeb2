// SPDX-License-Identifier: GPL-3.0-or-later
// The file pane: the files of the folder pane's folder through the filter, and the three commands that put
// them into the target list (the selected files, all listed files, all files with the immediate subfolders').
#pragma once

#include "kit/InputBox.h"
#include "ui/PaneWindow.h"

#include <string>

class QAction;
class QPushButton;

namespace kit {
class FileList;
}  // namespace kit

namespace ui {

class mdiInFile : public PaneWindow {
  Q_OBJECT
public:
  mdiInFile(core::Session& session, PaneHost& host);

  static PaneSpec MakeSpec();

  // Lists the folder; one that cannot be opened gives the process's current folder, without a message.
  void DirName(const std::u16string& strDirName);
  std::u16string DirName() const;
  // The pattern of the list only: neither the Options field Filter nor the pop-up caption changes.
  void FilePattern(const std::u16string& strPattern);
  // Reads the folder anew and clears the selection; the interactive run calls it at its end.
  void RefreshForm();
  void SelectClear();
  void SelectAll();

  void SetToolTip(bool blnToolTip) override;
  void Form_Resize() override;

  void btnAdd_Click();
  void btnAddAll_Click();
  void btnAddAllAll_Click();
  void mnuFilter_Click();

  // The filter's input box (tests replace it).
  kit::InputBoxFunction InputBox;

  kit::FileList* filFile = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnAddAll = nullptr;
  QPushButton* btnAddAllAll = nullptr;
  QAction* mnuFilter = nullptr;
  QAction* mnuRefresh = nullptr;
  QAction* mnuAll = nullptr;
  QAction* mnuClear = nullptr;

protected:
  std::vector<QWidget*> FontControls() override;
  void SetCaptions() override;
  bool LoadExtra() override;  // the pattern from the Options

private:
  enum class AddKind { Selected, All };
  void AddListed(AddKind kind);
  // Filter := the pattern, the caption, the list; a pattern the list refuses gives message 2200 and "*.*".
  void ApplyFilter(const std::u16string& pattern);
  void SetFilterCaption();
};

}  // namespace ui
