// SPDX-License-Identifier: GPL-3.0-or-later
// The per-file rename step shared by the silent and the interactive run.
#include "core/basMorvane.h"

#include "core/FileNames.h"
#include "core/IgnoreFailure.h"
#include "core/MojibakeRepair.h"
#include "core/Options.h"
#include "core/Reasons.h"
#include "core/RenamePlan.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/RunTally.h"
#include "core/SjisRepair.h"
#include "core/journal/FileMover.h"
#include "core/res/resMorvane.h"
#include "names/Hankaku.h"
#include "names/Nfc.h"
#include "names/ShortNames.h"
#include "names/VisibleText.h"
#include "names/Zenkaku.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/SysError.h"

#include <array>

namespace core {

namespace {

constexpr auto kStyle = names::NativeStyle;

// A log line that cannot be appended is lost; the step goes on. The line is handed over, not copied.
void Log(RunLog& log, std::u16string&& line) {
  IgnoreFailure([&] { log.ListInAdd(std::move(line)); });
}

// The step's own log lines (ids 20000 to 20005), made once per language: every file logs two or three of them.
const std::u16string* StepLogText(std::int16_t id) {
  constexpr std::int16_t kFirst = resMorvane::id::kLogLfnKept;
  constexpr std::int16_t kLast = resMorvane::id::kLogName83Lfn;
  using Texts = std::array<std::u16string, kLast - kFirst + 1>;
  const auto make = [](Language language) {
    Texts texts;
    for (std::int16_t i = kFirst; i <= kLast; ++i) texts[i - kFirst] = resMorvane::ResText(i, language);
    return texts;
  };
  static const Texts japanese = make(Language::Japanese);
  static const Texts english = make(Language::English);
  if (id < kFirst || id > kLast) return nullptr;
  return &(TextLanguage() == Language::English ? english : japanese)[id - kFirst];
}

void LogRes(RunLog& log, std::int16_t id) {
  IgnoreFailure([&] {
    if (const std::u16string* text = StepLogText(id)) return log.ListInAdd(*text);
    log.ListInAdd(resMorvane::ResText(id));
  });
}

// "<open>" + text + " ]", made with one allocation.
std::u16string Bracketed(std::u16string_view open, const std::u16string& text) {
  std::u16string line;
  line.reserve(open.size() + text.size() + 2);
  line.append(open).append(text).append(u" ]");
  return line;
}

void LogRenamed(RunLog& log, const std::u16string& newPath) {
  LogRes(log, resMorvane::id::kLogRenamedFrom);
  IgnoreFailure([&] { Log(log, Bracketed(u"　[ ", names::VisibleText(names::FileNamePart(newPath, kStyle)))); });
  LogRes(log, resMorvane::id::kLogRenamedTo);
}

// The message of an entry that is not renamed.
std::int16_t RefusalMessage(const PlanEntry& entry) {
  if (entry.outcome != PlanOutcome::NoName) return resMorvane::id::kLogNotRenamed;
  switch (NoNameReasonOf(entry.mode)) {
    case NoNameReason::LfnKept: return resMorvane::id::kLogLfnKept;
    case NoNameReason::No83Form: return resMorvane::id::kLogName83Lfn;
    case NoNameReason::NoShortName:
    case NoNameReason::NotCp932:
    case NoNameReason::NotEucJp:
    case NoNameReason::NoRoundTrip: return resMorvane::id::kLogNotRenamed;
  }
  return resMorvane::id::kLogNotRenamed;
}

// Renames a planned entry through the journaled mover; fills the report with what the disk said.
bool RenameOnDisk(RenameContext& context, const PlanEntry& entry, StepReport& report) {
  const MoveReport moved = context.batch
                               ? context.batch->Next(entry.oldPath, entry.newPath)
                               : MoveFile(context.recorder, entry.oldPath, entry.newPath, LookedUpIdentity(entry));
  if (moved.Ok()) {
    report.error = 0;
    return true;
  }
  // Stopped before the file moved: the intent could not be recorded.
  report.stopped = moved.recordError != 0;
  report.error = report.stopped ? 0 : moved.error;
  if (platform::IsNameTooLongError(report.error)) report.outcome = PlanOutcome::TooLong;
  if (moved.taken) report.outcome = PlanOutcome::TakenByOther;
  // Gone since the plan looked (it looks a batch ahead): said as the plan says it of a file it does not find.
  if (!moved.hop && platform::KindOfError(report.error) == platform::ErrorKind::NotFound) {
    report.outcome = PlanOutcome::NotAFile;
    report.error = platform::NotFoundError();
  }
  report.leftAs = moved.leftAt;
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
    case ConvMode::EucJpRepair: return EucJpRepairName(strPathData).newPath;
    case ConvMode::MojibakeRepair: return MojibakeRepairName(strPathData).newPath;
    case ConvMode::Nfc: return names::NfcName(strPathData, kStyle);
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
  done = {entry.outcome, entry.error, {}, false, entry.mode, {}, {}};
  // Only a repair's two readings are worded with their names.
  if (entry.outcome == PlanOutcome::Ambiguous) {
    done.newPath = entry.newPath;
    done.otherPath = entry.otherPath;
  }

  // A name may hold a line break or a terminal's escape: shown visibly, each log line stays one line.
  IgnoreFailure([&] { Log(log, Bracketed(u"[ ", names::VisibleText(names::ShortDispPath(entry.oldPath, kStyle)))); });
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
