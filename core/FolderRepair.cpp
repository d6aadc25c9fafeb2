// SPDX-License-Identifier: GPL-3.0-or-later
// The repair of a folder's tree, one entry after the other through the run's plan and rename step.
#include "core/FolderRepair.h"

#include "core/InteractiveRun.h"
#include "core/RenamePlan.h"
#include "core/Session.h"
#include "core/UserInterface.h"
#include "core/basMorvane.h"
#include "core/journal/RunJournal.h"
#include "core/res/resAll.h"
#include "core/res/resOwn.h"
#include "names/VisibleText.h"

#include <memory>
#include <string>

namespace core {

namespace {

// Repairs the names of a folder tree, planning and carrying out each entry before the next one is
// planned. AmbiguousCount goes over the same paths beforehand without renaming, so that the caller
// can decide on the force flag for RunFolderRepair. The run opens its journal before it touches
// the view, locks the controls, handles the paths in tree order, then logs the tally and unlocks.
// It needs the tree's deepest-first order, with the starting folder as the last path.
std::u16string Number(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

int AmbiguousCount(ConvMode mode, const Options& options, const FolderTree& tree) {
  // A planner of its own without SetForce, so undecided names still come out as Ambiguous and can
  // be counted.
  RunPlanner planner(mode, options, PlanDepth::Run);
  planner.SetFolders(true);
  int count = 0;
  for (const std::u16string& path : tree.paths) {
    if (planner.Plan(path).outcome == PlanOutcome::Ambiguous) ++count;
  }
  return count;
}

std::u16string FolderRepairTallyLine(const FolderRepairTally& tally) {
  return resOwn::ResText(resOwn::Id::FolderRepairTally, Number(tally.renamed), Number(tally.unchanged),
                         Number(tally.failed));
}

FolderRepairTally RunFolderRepair(Session& session, ConvMode mode, const FolderTree& tree, bool force, RunView& view) {
  FolderRepairTally tally;
  // The tree's last path is the starting folder itself. Set this early, it also holds when the
  // journal fails or the run is cancelled.
  tally.folderNow = tree.paths.empty() ? std::u16string() : tree.paths.back();
  // No rename without its journal, as for every run.
  JournalOpenError error;
  const std::unique_ptr<RunJournal> journal = session.nextJournal.Begin(static_cast<std::int16_t>(mode), error);
  // Leaving here needs no clean-up, because no control has been disabled yet.
  if (!journal) {
    session.ui.Message(JournalOpenErrorMessage(error));
    return tally;
  }
  view.SetConversionButtonsEnabled(false);
  view.SetPanesEnabled(false);
  view.SetPaneMenusEnabled(false);
  session.log.RefreshForm();
  view.SetCancelEnabled(true);

  for (const std::u16string& unreadable : tree.unreadable) {
    session.log.ListInAdd(u"[ " + names::VisibleText(unreadable) + u" ]");
    session.log.ListInAdd(resOwn::ResText(resOwn::Id::FolderNotListed));
    // An unreadable folder is also among tree.paths, so it can count here as failed and again
    // below for its own name.
    ++tally.failed;
  }
  RenameContext context{session.log, session.renamed, session.options, journal.get()};
  RunPlanner planner(mode, session.options, PlanDepth::Run);
  planner.SetFolders(true);
  planner.SetForce(force);
  int done = 0;
  for (const std::u16string& path : tree.paths) {
    // The only place a click on the cancel button gets through; it takes effect before the next entry.
    view.ProcessEvents();
    if (session.blnCancel) break;
    // Contents come before their folder: /a/x/f, then /a/x, then /a. Renaming /a first would make
    // the other two paths invalid.
    const PlanEntry entry = planner.Plan(path);
    // Zero also covers entries that needed no rename, so the outcome decides between renamed and
    // unchanged.
    if (ExecutePlanEntry(context, entry) == 0) {
      if (entry.outcome == PlanOutcome::Rename) {
        ++tally.renamed;
        // Comparing addresses works because path refers into tree.paths itself; only the last
        // element is the starting folder.
        if (&path == &tree.paths.back()) tally.folderNow = entry.newPath;
      } else {
        ++tally.unchanged;
      }
    } else {
      planner.NotRenamed(entry);
      ++tally.failed;
    }
    view.ShowFilesDone(++done, false);
  }
  view.ShowFilesDone(done, true);
  // Written after a cancelled run too. A failure here is only shown, so the controls below are
  // still released.
  if (const platform::SysResult marked = journal->Mark("finished"); !marked.ok()) {
    session.ui.Message(JournalMarkErrorMessage(journal->Path(), marked.error));
  }
  session.log.ListInAdd(FolderRepairTallyLine(tally));
  session.log.ListInAdd(resAll::ResText(session.blnCancel ? resAll::id::kRunCancelled : resAll::id::kRunFinished));
  // Cleared only after the closing line has read it; left set, it would stop the next repair
  // before its first entry.
  session.blnCancel = false;
  view.SetCancelEnabled(false);
  view.SetPanesEnabled(true);
  view.SetPaneMenusEnabled(true);
  view.FilePaneRefresh();
  view.BtnEnabledChange();
  session.nextJournal.Prepare();
  return tally;
}

}  // namespace core
