// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up decisions and the silent run.
#include "core/AutoRun.h"

#include "core/CommandLine.h"
#include "core/IgnoreFailure.h"
#include "core/RenamePlan.h"
#include "core/RunDriver.h"
#include "core/Session.h"
#include "core/UninstallJournals.h"
#include "core/UserInterface.h"
#include "core/basMorvane.h"
#include "core/journal/JournalRunLog.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"

#include <memory>

namespace core {

namespace {

// The table holds no text for id 0, so the question would open with a bare particle; the name goes in front.
const std::u16string kProgramName = u"Morvane2";

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

namespace {

// The silent run shows nothing and lets no event through: only the top line follows it.
class SilentHooks final : public RunHooks {
public:
  explicit SilentHooks(TargetList& targets) : m_targets(targets) {}
  bool Stop(int index) override {
    m_targets.SetTopLine(index);
    return false;
  }
  void FileDone(int, const PlanEntry&, const StepReport&, bool, int) override {}

private:
  TargetList& m_targets;
};

}  // namespace

void AllFileExe(Session& session, std::int16_t mode) {
  // No rename without its journal: a run that cannot keep one does not start.
  RunDriver driver(session, mode, RunPlanner(mode, session.options, PlanDepth::Run));
  if (!driver.Started()) return;
  SilentHooks hooks(session.targets);
  driver.Drive(hooks);
  driver.CloseLog();
  driver.MarkFinished();
}

bool AutoRun(Session& session, const AutoRunHooks& hooks) {
  session.gblnAutoRun = true;
  Call(hooks.loadPanes);
  session.blnCancel = false;
  LogRecovery(session.log, session.recovered);
  // Said as the window says it: without a window, the message box is the only place the user learns why.
  if (const std::u16string refusal = RecoveryRefusalMessage(session.recovered); !refusal.empty()) {
    session.ui.Message(refusal);
  }
  CommandLineSplit(session, session.argumentText);
  bool result = false;
  if (session.targets.Count() >= 1) {
    AllFileExe(session, session.options.AutoExe);
    if (session.options.AutoLog) session.log.LogCopy(session.ui);
    result = true;
  }
  Call(hooks.unloadPanes);
  return result;
}

StartUpResult StartUp(Session& session, const AutoRunHooks& hooks) {
  if (IsUninstallSwitch(session.argumentText)) {
    const std::u16string question =
        kProgramName + resMorvane::ResText(resMorvane::id::kNone) + resAll::ResText(resAll::id::kUninstallQuestion);
    // The program ends whether or not the settings could be removed.
    if (session.ui.Question(question)) {
      IgnoreFailure([&] { return session.store.DeleteSection(kAppCurrent) && session.store.Flush(); });
    }
    // After the settings, the journals: a question of their own, since they can still take runs back.
    UninstallJournals(session);
    return StartUpResult::EndProgram;
  }
  OptionLoad(session.store, session.options);
  // A second start gives its paths to the window already open and touches neither journals nor settings.
  if (!session.options.Auto && !session.argumentText.empty() && hooks.handOver && hooks.handOver()) {
    return StartUpResult::EndProgram;
  }
  // Before anything else is renamed: what an interrupted run left under a name of ours goes back first.
  session.recovered = RecoverJournals();
  // A silent run ends the program without saving anything: the store is not flushed.
  if (session.options.Auto && !session.argumentText.empty() && AutoRun(session, hooks)) {
    return StartUpResult::EndProgram;
  }
  session.gblnAutoRun = false;
  // The first run's journal, made while the window opens.
  session.nextJournal.Prepare();
  return StartUpResult::Windowed;
}

}  // namespace core
