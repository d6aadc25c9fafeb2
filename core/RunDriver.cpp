// SPDX-License-Identifier: GPL-3.0-or-later
// The one loop of a run over the target list.
#include "core/RunDriver.h"

#include "core/Session.h"
#include "core/UserInterface.h"
#include "core/journal/RunJournal.h"
#include "core/res/resAll.h"

namespace core {

RunDriver::RunDriver(Session& session, std::int16_t mode, RunPlanner planner)
    : m_session(session),
      m_context{session.log, session.renamed, session.options, nullptr, &m_tally},
      m_planner(std::move(planner)) {
  // No rename without its journal: a run that cannot keep one does not start. The window's is made ahead of
  // the press; the silent run has none ready and makes its own here.
  JournalOpenError error;
  m_journal = session.nextJournal.Begin(mode, error);
  if (!m_journal) {
    session.ui.Message(JournalOpenErrorMessage(error));
    return;
  }
  m_context.recorder = m_journal.get();
}

RunDriver::~RunDriver() = default;

int RunDriver::Drive(RunHooks& hooks) {
  if (!m_journal) return 0;
  TargetList& targets = m_session.targets;
  const int n = targets.Count();
  int done = 0;
  for (int i = 0; i < n && i < targets.Count(); ++i) {
    // A stop takes effect before the next file, never in the middle of one.
    if (hooks.Stop(i)) {
      m_stopped = true;
      break;
    }
    const PlanEntry entry = m_planner.Plan(targets.Entry(i));
    StepReport report;
    const bool renamed = ExecutePlanEntry(m_context, entry, &report) == 0;
    // The new name it did not take is free for the entries after it.
    if (!renamed) m_planner.NotRenamed(entry);
    hooks.FileDone(i, entry, report, renamed, ++done);
  }
  return done;
}

bool RunDriver::MarkFinished() {
  if (!m_journal) return false;
  if (const platform::SysResult marked = m_journal->Mark("finished"); !marked.ok()) {
    m_session.ui.Message(JournalMarkErrorMessage(m_journal->Path(), marked.error));
    return false;
  }
  return true;
}

void RunDriver::CloseLog() {
  m_session.log.ListInAdd(m_tally.Line());
  m_session.log.ListInAdd(resAll::ResText(m_stopped ? resAll::id::kRunCancelled : resAll::id::kRunFinished));
}

std::uint64_t RunDriver::MovesDone() const { return m_journal ? m_journal->MovesDone() : 0; }

}  // namespace core
