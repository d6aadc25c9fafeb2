// The target list pane: the files the next conversion renames, shown in lstFile (its buttons, drops and
// pop-up arrive with the pane's own work).
#pragma once

#include "ui/PaneWindow.h"

class QListView;

namespace ui {

class RunListModel;

class mdiFile : public PaneWindow {
  Q_OBJECT
public:
  mdiFile(core::Session& session, frmMorvane& main);

  static PaneSpec MakeSpec();

  void SetToolTip(bool blnToolTip) override;
  void Form_Resize() override;
  // The run shows its progress: the list is drawn at once.
  void RepaintList();

  QListView* lstFile = nullptr;

protected:
  std::vector<QWidget*> FontControls() override;

private:
  RunListModel* m_model = nullptr;
};

}  // namespace ui
