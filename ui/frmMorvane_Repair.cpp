// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane: the repairs' questions, and the repair of a folder and everything under it from the folder pane.
#include "ui/frmMorvane.h"

#include "core/FolderRepair.h"
#include "core/FolderTree.h"
#include "core/RenamePlan.h"
#include "core/RepairTexts.h"
#include "core/Session.h"
#include "core/UserInterface.h"
#include "kit/WaitCursor.h"
#include "names/basAll.h"
#include "ui/mdiInDir.h"

#include <QAction>

namespace ui {

bool frmMorvane::AskForce(core::ConvMode mode) {
  if (!core::IsRepair(mode)) return false;
  core::RunPlanner planner(mode, m_session.options, core::PlanDepth::Run);
  int ambiguous = 0;
  for (int i = 0; i < m_session.targets.Count(); ++i) {
    if (planner.Plan(m_session.targets.Entry(i)).outcome == core::PlanOutcome::Ambiguous) ++ambiguous;
  }
  return ambiguous > 0 && m_session.ui.Question(core::ForceQuestion(mode, ambiguous));
}

void frmMorvane::RunFolderRepair(core::ConvMode mode, const std::u16string& folder) {
  if (m_running || folder.empty() || !core::IsRepair(mode)) return;
  core::FolderTree tree;
  {
    const kit::WaitCursor wait;
    tree = core::TreeDeepestFirst(folder);
  }
  if (tree.paths.empty()) return;
  if (!m_session.ui.Question(core::FolderRepairQuestion(mode, names::ShortDispPath(folder), tree.paths.size()))) {
    return;
  }
  const int ambiguous = core::AmbiguousCount(mode, m_session.options, tree);
  const bool force = ambiguous > 0 && m_session.ui.Question(core::ForceQuestion(mode, ambiguous));
  m_running = true;
  mnuLogUndo->setEnabled(false);
  // The caption counts the entries of the tree, not the target list's.
  m_runTotal = static_cast<int>(tree.paths.size());
  m_runDone = 0;
  SetFramePacing(true);
  const core::FolderRepairTally tally = core::RunFolderRepair(m_session, mode, tree, force, *this);
  m_running = false;
  UpdateUndoEnabled();
  SetFramePacing(false);
  // The folder shown may bear its new name now.
  if (m_inDir && !tally.folderNow.empty()) m_inDir->DirName(tally.folderNow);
}

}  // namespace ui
