// The file pane.
#include "ui/mdiInFile.h"

namespace ui {

PaneSpec mdiInFile::MakeSpec() {
  return {"mdiInFile", u"Morvane2 mdiinFile Form_Load ERR", 2000, u"InFile_", 2595, 2445};
}

mdiInFile::mdiInFile(core::Session& session, frmMorvane& main) : PaneWindow(session, main, MakeSpec()) {}

}  // namespace ui
