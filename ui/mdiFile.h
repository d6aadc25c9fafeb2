// The target list pane: the files the next conversion renames, shown in lstFile with extended selection; the two
// delete buttons, the pop-up, Enter to the run log, and files dropped from other programs.
#pragma once

#include "ui/PaneWindow.h"

#include <string>

class QAction;
class QListView;
class QPushButton;

namespace ui {

class RunListModel;

class mdiFile : public PaneWindow {
  Q_OBJECT
public:
  mdiFile(core::Session& session, PaneHost& host);

  static PaneSpec MakeSpec();

  void SetToolTip(bool blnToolTip) override;
  void Form_Resize() override;
  // The run shows its progress: the list is drawn at once.
  void RepaintList();

  void btnDel_Click();
  void btnDelAll_Click();
  void mnuAll_Click();
  void mnuClear_Click();
  void mnuInCopy_Click();
  void mnuSjis_Click();
  // The first selected entry (lowest position); empty when none is selected.
  std::u16string FirstSelectGet() const;

  QListView* lstFile = nullptr;
  QPushButton* btnDel = nullptr;
  QPushButton* btnDelAll = nullptr;
  QAction* mnuAll = nullptr;
  QAction* mnuClear = nullptr;
  QAction* mnuInCopy = nullptr;
  // The Shift_JIS repair over the target list; null on Windows, whose names are UTF-16 and never need it.
  QAction* mnuSjis = nullptr;

protected:
  std::vector<QWidget*> FontControls() override;
  void SetCaptions() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // lstFile_OLEDragOver and lstFile_OLEDragDrop.
  bool DragEvent(QEvent* event);

  RunListModel* m_model = nullptr;
};

}  // namespace ui
