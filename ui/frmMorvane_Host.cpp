// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane as the panes' host: what one pane asks of another goes through the frame.
#include "ui/frmMorvane.h"

#include "ui/mdiFile.h"
#include "ui/mdiInDir.h"
#include "ui/mdiInFile.h"
#include "ui/mdiStatus.h"

#include <QListView>

namespace ui {

void frmMorvane::LoadFilePane() {
  if (m_inFile) m_inFile->EnsureLoaded();
}

void frmMorvane::ShowInFileFolder(const std::u16string& folder) {
  if (m_inFile) m_inFile->DirName(folder);
}

void frmMorvane::ShowInDirFolder(const std::u16string& folder) {
  if (m_inDir) m_inDir->DirName(folder);
}

void frmMorvane::FocusTargets() {
  if (m_file) m_file->lstFile->setFocus();
}

void frmMorvane::FocusLog() {
  if (m_status) m_status->lstKekka->setFocus();
}

}  // namespace ui
