// SPDX-License-Identifier: GPL-3.0-or-later
// The target list pane: the files the next conversion renames, shown in lstFile with extended selection; the two
// delete buttons, the pop-up, Enter to the run log, and files dropped from other programs.
#pragma once

#include "core/ConvMode.h"
#include "ui/PaneWindow.h"
#include "ui/TargetPreview.h"

#include <optional>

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
  ~mdiFile() override;

  static PaneSpec MakeSpec();

  void SetToolTip(bool blnToolTip) override;
  // During a run the list shows its changes when the run draws a frame (Flush), not at every change.
  void SetRunPacing(bool paced);
  void FlushRunFrame();
  void Form_Resize() override;

  void btnDel_Click();
  void btnDelAll_Click();
  void mnuAll_Click();
  void mnuClear_Click();
  void mnuInCopy_Click();
  // A repair's pop-up item: runs it over the target list as a conversion button would.
  void RepairClick(core::ConvMode mode);
  void mnuSjis_Click() { RepairClick(core::ConvMode::SjisRepair); }
  // While a conversion button is pointed at or has the focus, each entry shows what that conversion makes of it;
  // nothing: the plain list again.
  void ShowPreview(std::optional<core::ConvMode> mode);
  std::optional<core::ConvMode> PreviewMode() const { return m_preview.Mode(); }
  int PreviewPlanned() const { return m_preview.Planned(); }

  // The first selected entry (lowest position); empty when none is selected.
  std::u16string FirstSelectGet() const;

  QListView* lstFile = nullptr;
  QPushButton* btnDel = nullptr;
  QPushButton* btnDelAll = nullptr;
  QAction* mnuAll = nullptr;
  QAction* mnuClear = nullptr;
  QAction* mnuInCopy = nullptr;
  // The repairs over the target list. The two of bytes are null on Windows, whose names are UTF-16.
  QAction* mnuSjis = nullptr;
  QAction* mnuEucJp = nullptr;
  QAction* mnuMojibake = nullptr;
  QAction* mnuNfc = nullptr;

protected:
  std::vector<QWidget*> FontControls() override;
  void SetCaptions() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // lstFile_OLEDragOver and lstFile_OLEDragDrop.
  bool DragEvent(QEvent* event);

  void ShowTopLine(int index);
  void ShowCountInTip();

  struct RepairItem {
    QAction* action;
    core::ConvMode mode;
  };
  std::vector<RepairItem> m_repairs;
  RunListModel* m_model = nullptr;
  TargetPreview m_preview;
  bool m_sizingRow = false;  // a row is measured in its plain form
  bool m_runPaced = false;
  int m_pendingTop = -1;  // the top line to show at the next frame of a run
  int m_countSubscription = 0;
  bool m_listTip = false;  // the list shows its tip, with the count
};

}  // namespace ui
