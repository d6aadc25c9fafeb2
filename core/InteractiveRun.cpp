// SPDX-License-Identifier: GPL-3.0-or-later
// The interactive run behind the conversion buttons, independent of the toolkit.
#include "core/InteractiveRun.h"

#include "core/RenamePlan.h"
#include "core/RunDriver.h"
#include "core/Session.h"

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

// The window's part of each file: the list follows the run, and the events get through once per file.
class ViewHooks final : public RunHooks {
public:
  ViewHooks(Session& session, RunView& view) : m_session(session), m_view(view) {}

  bool Stop(int index) override {
    m_session.targets.SetTopLine(index);
    m_view.RepaintTargets();
    // The only place a click on the cancel button gets through; it takes effect before the next file.
    m_view.ProcessEvents();
    return m_session.blnCancel;
  }

  void FileDone(int index, const PlanEntry&, const StepReport&, bool renamed, int done) override {
    m_view.ShowFilesDone(done, false);
    if (!renamed) return;
    m_session.targets.SetSelected(index, false);
    m_view.RepaintTargets();
  }

private:
  Session& m_session;
  RunView& m_view;
};

RunRecord Run(Session& session, std::int16_t mode, RunView& view, bool force) {
  RunRecord record;
  // No rename without its journal: a run that cannot keep one does not start, and nothing on screen changes.
  RunDriver driver(session, mode, PlannerFor(mode, session.options, force));
  if (!driver.Started()) return record;
  record.started = true;
  TargetList& targets = session.targets;
  view.SetConversionButtonsEnabled(false);
  view.SetPanesEnabled(false);
  view.SetPaneMenusEnabled(false);
  session.log.RefreshForm();
  view.FilePaneSelectClear();
  targets.SelectAll();
  view.SetCancelEnabled(true);

  ViewHooks hooks(session, view);
  // The caption's count ends where the run did: every file, or the files done before a cancel.
  view.ShowFilesDone(driver.Drive(hooks), true);

  // The renamed entries leave; failures and entries not reached stay, in their order.
  targets.RemoveUnselected();
  record.finished = driver.MarkFinished();
  record.renamed = driver.MovesDone();
  targets.SelectClear();
  driver.CloseLog();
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
