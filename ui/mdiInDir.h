// The folder pane: the folder whose files are listed in the file pane (its controls arrive with the pane's
// own work; here the window with its caption, place and menu items).
#pragma once

#include "ui/PaneWindow.h"

#include <string>

namespace ui {

class mdiInDir : public PaneWindow {
  Q_OBJECT
public:
  mdiInDir(core::Session& session, frmMorvane& main);

  static PaneSpec MakeSpec();

  // The pane's current folder, long and in true case; empty when there is none.
  std::u16string DirName() const { return m_dirName; }

  // The start-up folder settings; the default folder command edits them, the pane loads and saves them.
  std::u16string Dir_In;
  bool Dir_In_Yuko = true;

private:
  std::u16string m_dirName;
};

}  // namespace ui
