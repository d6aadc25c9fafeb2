// The interactive run behind the conversion buttons, independent of the toolkit.
#include "core/InteractiveRun.h"

#include "core/RenamePlan.h"
#include "core/Session.h"
#include "core/basMorvane.h"
#include "core/res/resAll.h"

namespace core {

namespace {

void RunWith(Session& session, RunPlanner& planner, RunView& view) {
  TargetList& targets = session.targets;
  view.SetConversionButtonsEnabled(false);
  view.SetPanesEnabled(false);
  view.SetPaneMenusEnabled(false);
  session.log.RefreshForm();
  view.FilePaneSelectClear();
  targets.SelectAll();
  view.SetCancelEnabled(true);

  RenameContext context{session.log, session.renamed, session.options};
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
  for (int i = 0; i < targets.Count();) {
    if (targets.Selected(i)) {
      ++i;
    } else {
      targets.Remove(i);
    }
  }
  targets.SelectClear();
  session.log.ListInAdd(resAll::ResText(session.blnCancel ? resAll::id::kRunCancelled : resAll::id::kRunFinished));
  session.blnCancel = false;
  view.SetCancelEnabled(false);
  view.SetPanesEnabled(true);
  view.SetPaneMenusEnabled(true);
  view.FilePaneRefresh();
  view.BtnEnabledChange();
}

}  // namespace

// One planner for the whole run, so that two entries converting to one name are seen as such.
void RunInteractive(Session& session, std::int16_t mode, RunView& view) {
  RunPlanner planner(mode, session.options, PlanDepth::Run);
  RunWith(session, planner, view);
}

void RunInteractive(Session& session, ConvMode mode, RunView& view) {
  RunPlanner planner(mode, session.options, PlanDepth::Run);
  RunWith(session, planner, view);
}

}  // namespace core
