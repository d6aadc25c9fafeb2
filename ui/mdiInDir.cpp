// The folder pane.
#include "ui/mdiInDir.h"

namespace ui {

PaneSpec mdiInDir::MakeSpec() {
  return {"mdiInDir", u"Morvane2 mdiinDir Form_Load ERR", 1000, u"InDir_", 1905, 2250};
}

mdiInDir::mdiInDir(core::Session& session, frmMorvane& main) : PaneWindow(session, main, MakeSpec()) {}

}  // namespace ui
