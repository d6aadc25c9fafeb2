// The file pane: the files of the folder pane's folder through the filter (its controls arrive with the
// pane's own work; here the window with its caption, place and menu items).
#pragma once

#include "ui/PaneWindow.h"

namespace ui {

class mdiInFile : public PaneWindow {
  Q_OBJECT
public:
  mdiInFile(core::Session& session, frmMorvane& main);

  static PaneSpec MakeSpec();

  // Called by the interactive run: the selection is cleared at its start, the list read anew at its end.
  void SelectClear() {}
  void RefreshForm() {}
};

}  // namespace ui
