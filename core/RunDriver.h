// SPDX-License-Identifier: GPL-3.0-or-later
// The one loop of a run over the target list, which the window's run and the silent run drive through hooks.
#pragma once

#include "core/RenamePlan.h"
#include "core/RunTally.h"
#include "core/basMorvane.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace core {

class MoveBatch;
class RunJournal;
class Session;

// What a front end does around each file; the silent run needs no more than the top line.
class RunHooks {
public:
  virtual ~RunHooks() = default;
  // Before the file at `index`: the progress shown and the events let through; true stops the run before it.
  virtual bool Stop(int index) = 0;
  // After it: its plan, what the disk said, whether it now bears its new name, and how many files are done.
  virtual void FileDone(int index, const PlanEntry& entry, const StepReport& report, bool renamed, int done) = 0;
};

class RunDriver {
public:
  // Opens the run's journal; a run that cannot keep one renames nothing, and the user is told why.
  RunDriver(Session& session, std::int16_t mode, RunPlanner planner);
  ~RunDriver();
  RunDriver(const RunDriver&) = delete;
  RunDriver& operator=(const RunDriver&) = delete;

  bool Started() const { return m_journal != nullptr; }
  // Plans and renames the target list's entries in order, the count taken once; returns the files done.
  int Drive(RunHooks& hooks);
  bool Stopped() const { return m_stopped; }
  // Marks the journal finished (true), or tells the user it could not.
  bool MarkFinished();
  // The tally line, then "中断しました" after a stop, else "全て終了しました".
  void CloseLog();
  // The moves the journal saw end on their new name.
  std::uint64_t MovesDone() const;
  const RunTally& Tally() const { return m_tally; }

private:
  // Plans the entries from `index` on, as many as one batch takes, and writes their intents in one go.
  void PlanAhead(int index, int count);
  // Forgets the entries planned and not reached: their intents are recorded as not moved, their new names are
  // free again.
  void DropAhead();

  Session& m_session;
  std::unique_ptr<RunJournal> m_journal;
  RunTally m_tally;
  RenameContext m_context;
  // One planner for the whole run, so that two entries converting to one name are seen as such.
  RunPlanner m_planner;
  bool m_stopped = false;
  // The entries planned ahead of their renames, whose intents the journal has; the next one to rename.
  std::vector<PlanEntry> m_ahead;
  std::size_t m_nextAhead = 0;
  std::unique_ptr<MoveBatch> m_batch;
};

}  // namespace core
