// SPDX-License-Identifier: GPL-3.0-or-later
// The one loop of a run over the target list.
#include "core/RunDriver.h"

#include "core/Session.h"
#include "core/UserInterface.h"
#include "core/journal/FileMover.h"
#include "core/journal/RunJournal.h"
#include "core/res/resAll.h"
#include "names/FilePattern.h"

#include <unordered_set>

namespace core {

namespace {

// The files whose intents go to the journal in one write. A stop drops the intents of the files not reached,
// and the identity taken for each at its plan is older than its rename by the files before it in the batch.
constexpr std::size_t kFilesPerBatch = 32;

}  // namespace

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
  m_batch = std::make_unique<MoveBatch>(m_journal.get());
}

RunDriver::~RunDriver() = default;

void RunDriver::PlanAhead(int index, int count) {
  m_ahead.clear();
  m_nextAhead = 0;
  TargetList& targets = m_session.targets;
  // The paths the batch's renames take and leave, folded: an entry that names one of them is planned after
  // those renames, in the next batch, as it would find the disk then.
  std::unordered_set<std::u16string> touched;
  for (int i = index; i < count && i < targets.Count() && m_ahead.size() < kFilesPerBatch; ++i) {
    const std::u16string& path = targets.Entry(i);
    std::u16string key = names::FoldCase(path);
    if (touched.contains(key)) break;
    m_ahead.push_back(m_planner.Plan(path));
    const PlanEntry& entry = m_ahead.back();
    if (entry.outcome != PlanOutcome::Rename) continue;
    m_batch->Add({entry.oldPath, entry.newPath, LookedUpIdentity(entry)});
    touched.insert(std::move(key));
    touched.insert(names::FoldCase(entry.newPath));
    // A symbolic link or a folder may lead to the paths after it: none of them is planned before it is renamed.
    if (!entry.lookedUp || entry.lookedUp->kind != platform::EntryKind::File || entry.lookedUp->reparsePoint) break;
  }
  // Not recorded, no move of the batch is made: each file says so when it comes to it.
  (void)m_batch->Record();
}

void RunDriver::DropAhead() {
  for (std::size_t i = m_nextAhead; i < m_ahead.size(); ++i) m_planner.NotRenamed(m_ahead[i]);
  m_batch->Drop();
  m_ahead.clear();
  m_nextAhead = 0;
}

int RunDriver::Drive(RunHooks& hooks) {
  if (!m_journal) return 0;
  TargetList& targets = m_session.targets;
  const int n = targets.Count();
  m_context.batch = m_batch.get();
  int done = 0;
  for (int i = 0; i < n && i < targets.Count(); ++i) {
    // A stop takes effect before the next file, never in the middle of one.
    if (hooks.Stop(i)) {
      m_stopped = true;
      break;
    }
    if (m_nextAhead < m_ahead.size() && m_ahead[m_nextAhead].oldPath != targets.Entry(i)) DropAhead();
    if (m_nextAhead == m_ahead.size()) PlanAhead(i, n);
    const PlanEntry entry = std::move(m_ahead[m_nextAhead++]);
    StepReport report;
    const bool renamed = ExecutePlanEntry(m_context, entry, &report) == 0;
    if (!renamed) {
      // The new name it did not take is free for the entries after it, which are planned anew.
      m_planner.NotRenamed(entry);
      if (entry.outcome == PlanOutcome::Rename) DropAhead();
    }
    hooks.FileDone(i, entry, report, renamed, ++done);
  }
  DropAhead();
  m_context.batch = nullptr;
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
