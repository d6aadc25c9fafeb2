// The renamed-files pane: the files renamed with success, shown in lstOutFile (its drag, refresh and pop-up
// arrive with the pane's own work).
#pragma once

#include "ui/PaneWindow.h"

class QListView;

namespace ui {

class RunListModel;

class mdiOutFile : public PaneWindow {
  Q_OBJECT
public:
  mdiOutFile(core::Session& session, frmMorvane& main);

  static PaneSpec MakeSpec();

  void SetToolTip(bool blnToolTip) override;
  void Form_Resize() override;

  QListView* lstOutFile = nullptr;

protected:
  std::vector<QWidget*> FontControls() override;

private:
  RunListModel* m_model = nullptr;
};

}  // namespace ui
