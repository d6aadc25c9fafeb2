// SPDX-License-Identifier: GPL-3.0-or-later
// The renamed-files pane: the files renamed with success, shown in lstOutFile with extended selection; its
// pop-up empties and re-checks the list, and a left press drags the selected files out to other programs.
#pragma once

#include "kit/FileDragData.h"
#include "ui/PaneWindow.h"

#include <functional>
#include <string>
#include <vector>

class QAction;
class QListView;

namespace ui {

class DragSourceList;
class RunListModel;

class mdiOutFile : public PaneWindow {
  Q_OBJECT
public:
  mdiOutFile(core::Session& session, PaneHost& host);

  static PaneSpec MakeSpec();

  void SetToolTip(bool blnToolTip) override;
  // During a run the list shows its changes when the run draws a frame (Flush), not at every change.
  void SetRunPacing(bool paced);
  void FlushRunFrame();
  void Form_Resize() override;

  void mnuDel_Click();
  void mnuRefresh_Click();
  void mnuAll_Click();
  void mnuClear_Click();
  // What a drag carries, asked when the drop target wants the data: the selected entries in list order.
  std::vector<std::u16string> SelectedPaths() const;

  DragSourceList* lstOutFile = nullptr;
  QAction* mnuDel = nullptr;
  QAction* mnuRefresh = nullptr;
  QAction* mnuAll = nullptr;
  QAction* mnuClear = nullptr;

protected:
  std::vector<QWidget*> FontControls() override;
  void SetCaptions() override;

private:
  // lstOutFile_OLEStartDrag: only the file list, only the copy effect; the data follows on request.
  Qt::DropAction StartDrag();

  RunListModel* m_model = nullptr;
};

}  // namespace ui
