// SPDX-License-Identifier: GPL-3.0-or-later
// The run log pane: the run log shown in lstKekka, its layout, its pop-up "初期化", Log Copy and Log Save.
#pragma once

#include "ui/PaneWindow.h"

class QAction;
class QListView;

namespace ui {

class RunListModel;

class mdiStatus : public PaneWindow {
  Q_OBJECT
public:
  mdiStatus(core::Session& session, PaneHost& host);

  static PaneSpec MakeSpec();

  void RefreshForm();  // empties the log
  void LogCopy();      // the whole log to the clipboard
  void LogSave();      // the whole log to a file chosen in the save dialog

  void SetToolTip(bool blnToolTip) override;
  // During a run the list shows its changes when the run draws a frame (Flush), not at every change.
  void SetRunPacing(bool paced);
  void FlushRunFrame();
  void Form_Resize() override;
  QWidget* FirstFocus() override;

  void mnuDel_Click();
  // During a run the list follows the log's current line when the run draws a frame, not at every line: each
  // line added makes the list lay out all its rows again.
  void FollowNow();

  QListView* lstKekka = nullptr;
  QAction* mnuDel = nullptr;

protected:
  std::vector<QWidget*> FontControls() override;
  void SetCaptions() override;

private:
  void FollowCurrentLine(int index);
  void ShowCurrentLine(int index);

  RunListModel* m_model = nullptr;
  bool m_followingLog = false;  // the view's current line is being moved to the log's
  int m_pendingLine = -1;       // the current line to show at the next frame of a run
};

}  // namespace ui
