// The per-file rename step shared by the silent and the interactive run.
#include "core/basMorvane.h"

#include "core/FileNames.h"
#include "core/IgnoreFailure.h"
#include "core/Options.h"
#include "core/Reasons.h"
#include "core/RenamePlan.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/RunTally.h"
#include "core/SjisRepair.h"
#include "core/res/resMorvane.h"
#include "names/Hankaku.h"
#include "names/ShortNames.h"
#include "names/VisibleText.h"
#include "names/Zenkaku.h"
#include "names/basAll.h"
#include "platform/DeferStops.h"
#include "platform/FileSystem.h"
#include "platform/SysError.h"

namespace core {

namespace {

constexpr auto kStyle = names::NativeStyle;

// A log line that cannot be appended is lost; the step goes on.
void Log(RunLog& log, const std::u16string& line) {
  IgnoreFailure([&] { log.ListInAdd(line); });
}

void LogRes(RunLog& log, std::int16_t id) { Log(log, resMorvane::ResText(id)); }

void LogRenamed(RunLog& log, const std::u16string& newPath) {
  LogRes(log, resMorvane::id::kLogRenamedFrom);
  Log(log, u"　[ " + names::VisibleText(names::FileNamePart(newPath, kStyle)) + u" ]");
  LogRes(log, resMorvane::id::kLogRenamedTo);
}

// The message of an entry that is not renamed.
std::int16_t RefusalMessage(const PlanEntry& entry) {
  if (entry.outcome != PlanOutcome::NoName) return resMorvane::id::kLogNotRenamed;
  switch (NoNameReasonOf(entry.mode)) {
    case NoNameReason::LfnKept: return resMorvane::id::kLogLfnKept;
    case NoNameReason::No83Form: return resMorvane::id::kLogName83Lfn;
    case NoNameReason::NoShortName:
    case NoNameReason::NotCp932: return resMorvane::id::kLogNotRenamed;
  }
  return resMorvane::id::kLogNotRenamed;
}

// One rename on disk, with the observer told before and after; a refusal of the observer moves nothing.
class DiskStep {
public:
  explicit DiskStep(RenameObserver* observer) : m_observer(observer) {}

  // The system's error, or -1 when the observer refused; 0 on success.
  int Rename(const std::u16string& from, const std::u16string& to) {
    if (m_observer && !m_observer->BeforeRename(from, to)) return kRefused;
    return Move(from, to);
  }

  // The way back after a failed second step: taken whatever the observer answers, since a file left under the
  // temporary name is worse than a rename it could not record.
  int RenameBack(const std::u16string& from, const std::u16string& to) {
    if (m_observer) m_observer->BeforeRename(from, to);
    return Move(from, to);
  }

  static constexpr int kRefused = -1;

private:
  int Move(const std::u16string& from, const std::u16string& to) {
    // Never onto another name: two names that meet make the rename fail, never lose a file.
    // A rename that runs out of memory (for the path's system form) is a rename not made, so a hop still goes
    // back; any other exception is a programming error and goes on up.
    const int error =
        IgnoreFailure([&] { return platform::Fs().RenameNoReplace(from, to).error; }, platform::OutOfMemoryError());
    if (m_observer) m_observer->AfterRename(from, to, error == 0);
    return error;
  }

  RenameObserver* m_observer;
};

// Notes a failed disk step in the report: stopped by the observer, or the system's error (a name too long is
// its own outcome).
void Failed(StepReport& report, int error) {
  report.stopped = error == DiskStep::kRefused;
  report.error = report.stopped ? 0 : error;
  if (platform::IsNameTooLongError(report.error)) report.outcome = PlanOutcome::TooLong;
}

// Renames a planned entry; fills the report with what the disk said.
bool RenameOnDisk(RenameContext& context, const PlanEntry& entry, StepReport& report) {
  DiskStep disk(context.observer);
  const std::u16string& oldPath = entry.oldPath;
  const std::u16string& newPath = entry.newPath;
  const int direct = disk.Rename(oldPath, newPath);
  if (direct == 0) return true;
  Failed(report, direct);
  if (!platform::IsExistsError(direct)) return false;
  if (!platform::Fs().SameEntry(oldPath, newPath)) {
    report.outcome = PlanOutcome::TakenByOther;
    return false;
  }

  // The new name already names this very file (a change of letter case where case is not told apart): the
  // rename goes through a free name. A stop signal waits until the file has its old or its new name again; the
  // direct rename above is one atomic call and needs no such guard.
  const std::u16string tempPath = oldPath + kTempSuffix;
  const platform::DeferStops deferStops;
  const int first = disk.Rename(oldPath, tempPath);
  if (first != 0) {
    Failed(report, first);
    // Another file (one left by an interrupted run) holds the temporary name.
    if (platform::IsExistsError(first)) report.outcome = PlanOutcome::TakenByOther;
    return false;
  }
  const int second = disk.Rename(tempPath, newPath);
  if (second == 0) {
    report.error = 0;
    return true;
  }
  Failed(report, second);
  // Back first, then the log: a writer killed at the log line must not strand the file under the temporary name.
  if (disk.RenameBack(tempPath, oldPath) != 0) report.leftAs = tempPath;
  return false;
}

}  // namespace

std::u16string NewPathGet(const std::u16string& strPathData, ConvMode mode, const Options& options) {
  switch (mode) {
    case ConvMode::Upper:
    case ConvMode::UpperUnlessLfn: return names::UpperNameGet(strPathData, kStyle);
    case ConvMode::Lower: return names::LowerNameGet(strPathData, kStyle);
    case ConvMode::Sfn: return SfnNameGet(strPathData);
    case ConvMode::Name83: return names::Name83Get(strPathData, kStyle);
    case ConvMode::Zenkaku: return names::ZenkakuName(strPathData, options.DblExp, kStyle);
    case ConvMode::Hankaku: return names::HankakuName(strPathData, options.DblExp, options.Hira, kStyle);
    case ConvMode::SjisRepair:
      // A valid UTF-8 name comes back as it is (the same name); bytes of no known encoding give no name.
      return SjisRepairName(strPathData).newPath;
  }
  return {};
}

std::u16string NewPathGet(const std::u16string& strPathData, std::int16_t intMode, const Options& options) {
  const std::optional<ConvMode> mode = ConvModeFromIndex(intMode);
  return mode ? NewPathGet(strPathData, *mode, options) : std::u16string();
}

std::int16_t ExecutePlanEntry(RenameContext& context, const PlanEntry& entry, StepReport* report) {
  RunLog& log = context.log;
  StepReport local;
  StepReport& done = report ? *report : local;
  done = {entry.outcome, entry.error, {}, false, entry.mode};

  // A name may hold a line break or a terminal's escape: shown visibly, each log line stays one line.
  Log(log, u"[ " + names::VisibleText(names::ShortDispPath(entry.oldPath, kStyle)) + u" ]");
  std::int16_t result = 1;
  switch (entry.outcome) {
    case PlanOutcome::Unchanged:
      LogRes(log, resMorvane::id::kLogSameName);
      result = 0;
      break;
    case PlanOutcome::Rename:
      if (RenameOnDisk(context, entry, done)) {
        result = 0;
        LogRenamed(log, entry.newPath);
      } else {
        LogRes(log, resMorvane::id::kLogNotRenamed);
      }
      break;
    default: LogRes(log, RefusalMessage(entry)); break;
  }
  // The failure line says only that the file kept its name; the line under it says why, in the preview's words.
  if (result != 0 && RefusalMessage(entry) == resMorvane::id::kLogNotRenamed) {
    if (const std::u16string reason = ReasonText(done); !reason.empty()) Log(log, u"\u3000" + reason);
  }
  if (result == 0) IgnoreFailure([&] { context.renamed.ListInAdd(entry.newPath); });
  if (context.tally) context.tally->Count(done, result == 0);
  return result;
}

std::int16_t FileNameChange(RenameContext& context, const std::u16string& strPathData, ConvMode mode) {
  RunPlanner planner(mode, context.options, PlanDepth::Run);
  return ExecutePlanEntry(context, planner.Plan(strPathData));
}

std::int16_t FileNameChange(RenameContext& context, const std::u16string& strPathData, std::int16_t intMode) {
  RunPlanner planner(intMode, context.options, PlanDepth::Run);
  return ExecutePlanEntry(context, planner.Plan(strPathData));
}

}  // namespace core
