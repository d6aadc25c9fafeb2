// SPDX-License-Identifier: GPL-3.0-or-later
// The interactive run behind the conversion buttons, independent of the toolkit.
#include "core/InteractiveRun.h"

#include "core/RenamePlan.h"
#include "core/RunTally.h"
#include "core/Session.h"
#include "core/UserInterface.h"
#include "core/basMorvane.h"
#include "core/journal/RunJournal.h"
#include "core/res/resAll.h"

#include <memory>

namespace core {

namespace {

// The repairs have no button index; every other value is planned as a button's (outside 0 to 6: no name).
RunPlanner PlannerFor(std::int16_t mode, const Options& options, bool force) {
  const std::optional<ConvMode> repair = ConvModeFromValue(mode);
  if (repair && IsRepair(*repair)) {
    RunPlanner planner(*repair, options, PlanDepth::Run);
    planner.SetForce(force);
    return planner;
  }
  return RunPlanner(mode, options, PlanDepth::Run);
}

RunRecord Run(Session& session, std::int16_t mode, RunView& view, bool force);

}  // namespace

RunRecord RunInteractive(Session& session, std::int16_t mode, RunView& view) { return Run(session, mode, view, false); }

RunRecord RunInteractive(Session& session, ConvMode mode, RunView& view, bool force) {
  return Run(session, static_cast<std::int16_t>(mode), view, force);
}

namespace {

RunRecord Run(Session& session, std::int16_t mode, RunView& view, bool force) {
  RunRecord record;
  // No rename without its journal: a run that cannot keep one does not start, and nothing on screen changes.
  JournalOpenError error;
  const std::unique_ptr<RunJournal> journal = session.nextJournal.Begin(mode, error);
  if (!journal) {
    session.ui.Message(JournalOpenErrorMessage(error));
    return record;
  }
  record.started = true;
  TargetList& targets = session.targets;
  view.SetConversionButtonsEnabled(false);
  view.SetPanesEnabled(false);
  view.SetPaneMenusEnabled(false);
  session.log.RefreshForm();
  view.FilePaneSelectClear();
  targets.SelectAll();
  view.SetCancelEnabled(true);

  RunTally tally;
  RenameContext context{session.log, session.renamed, session.options, journal.get(), &tally};
  // One planner for the whole run, so that two entries converting to one name are seen as such.
  RunPlanner planner = PlannerFor(mode, session.options, force);
  const int n = targets.Count();
  for (int i = 0; i < n && i < targets.Count(); ++i) {
    targets.SetTopLine(i);
    view.RepaintTargets();
    // The only place a click on the cancel button gets through; it takes effect before the next file.
    view.ProcessEvents();
    if (session.blnCancel) break;
    const PlanEntry entry = planner.Plan(targets.Entry(i));
    if (ExecutePlanEntry(context, entry) == 0) {
      targets.SetSelected(i, false);
      view.RepaintTargets();
    } else {
      planner.NotRenamed(entry);
    }
  }

  // The renamed entries leave; failures and entries not reached stay, in their order.
  targets.RemoveUnselected();
  if (const platform::SysResult marked = journal->Mark("finished"); !marked.ok()) {
    session.ui.Message(JournalMarkErrorMessage(journal->Path(), marked.error));
  } else {
    record.finished = true;
  }
  record.renamed = journal->MovesDone();
  targets.SelectClear();
  session.log.ListInAdd(tally.Line());
  session.log.ListInAdd(resAll::ResText(session.blnCancel ? resAll::id::kRunCancelled : resAll::id::kRunFinished));
  session.blnCancel = false;
  view.SetCancelEnabled(false);
  view.SetPanesEnabled(true);
  view.SetPaneMenusEnabled(true);
  view.FilePaneRefresh();
  view.BtnEnabledChange();
  session.nextJournal.Prepare();
  return record;
}

}  // namespace

}  // namespace core
