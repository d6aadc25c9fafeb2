// The per-file rename step shared by the silent and the interactive run.
#include "core/basMorvane.h"

#include "core/FileNames.h"
#include "core/IgnoreFailure.h"
#include "core/Options.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/SjisRepair.h"
#include "core/res/resMorvane.h"
#include "names/Hankaku.h"
#include "names/ShortNames.h"
#include "names/VisibleText.h"
#include "names/Zenkaku.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"

namespace core {

namespace {

constexpr auto kStyle = names::NativeStyle;

// A log line that cannot be appended is lost; the step goes on.
void Log(RunLog& log, const std::u16string& line) {
  IgnoreFailure([&] { log.ListInAdd(line); });
}

void LogRes(RunLog& log, std::int16_t id) { Log(log, resMorvane::ResText(id)); }

// A rename that fails in any way is a rename not made: the step logs it and goes on.
bool Rename(const std::u16string& from, const std::u16string& to) {
  // Never onto another file's name: two names that meet make the rename fail, never lose a file.
  return IgnoreFailure([&] { return platform::Fs().RenameNoReplace(from, to).ok(); }, false);
}

// The step renames files only: a folder put in the file's place since it was listed is left where it is.
bool IsFolderNow(const std::u16string& path) {
  return IgnoreFailure([&] { return platform::Fs().IsFolder(path); }, false);
}

void LogRenamed(RunLog& log, const std::u16string& newPath) {
  LogRes(log, resMorvane::id::kLogRenamedFrom);
  Log(log, u"　[ " + names::VisibleText(names::FileNamePart(newPath, kStyle)) + u" ]");
  LogRes(log, resMorvane::id::kLogRenamedTo);
}

// Without a mode (a number outside 0 to 6) the file is logged with no name to go to.
std::int16_t FileNameChangeOf(RenameContext& context, const std::u16string& strPathData, std::optional<ConvMode> mode) {
  RunLog& log = context.log;
  const std::u16string& oldPath = strPathData;
  std::int16_t result = 1;
  std::u16string newPath;

  // A name may hold a line break or a terminal's escape: shown visibly, each log line stays one line.
  Log(log, u"[ " + names::VisibleText(names::ShortDispPath(oldPath, kStyle)) + u" ]");

  if (mode == ConvMode::UpperUnlessLfn && !names::Is83Name(oldPath, kStyle)) {
    LogRes(log, resMorvane::id::kLogLfnKept);
  } else {
    newPath = mode ? NewPathGet(oldPath, *mode, context.options) : std::u16string();
    if (mode == ConvMode::Name83) {
      if (newPath.empty()) {
        LogRes(log, resMorvane::id::kLogName83Lfn);
      } else if (newPath == oldPath) {
        LogRes(log, resMorvane::id::kLogSameName);
        result = 0;
      } else if (IsFolderNow(oldPath) || !Rename(oldPath, newPath)) {
        LogRes(log, resMorvane::id::kLogNotRenamed);
      } else {
        result = 0;
        LogRenamed(log, newPath);
      }
    } else if (newPath == oldPath) {
      LogRes(log, resMorvane::id::kLogSameName);
      result = 0;
    } else if (newPath.empty()) {
      // No name to go to: the file is not moved to the temporary name for nothing.
      LogRes(log, resMorvane::id::kLogNotRenamed);
    } else {
      // Through the temporary name, so that a change of letter case alone also works where case is not told apart.
      const std::u16string tempPath = oldPath + kTempSuffix;
      if (IsFolderNow(oldPath) || !Rename(oldPath, tempPath)) {
        LogRes(log, resMorvane::id::kLogNotRenamed);
      } else if (Rename(tempPath, newPath)) {
        result = 0;
        LogRenamed(log, newPath);
      } else {
        LogRes(log, resMorvane::id::kLogNotRenamed);
        // Back to the old name; should that fail too, the file keeps the temporary name and nothing is lost.
        Rename(tempPath, oldPath);
      }
    }
  }

  if (result == 0) IgnoreFailure([&] { context.renamed.ListInAdd(newPath); });
  return result;
}

}  // namespace

std::u16string NewPathGet(const std::u16string& strPathData, ConvMode mode, const Options& options) {
  switch (mode) {
    case ConvMode::Upper:
    case ConvMode::UpperUnlessLfn:
      return names::UpperNameGet(strPathData, kStyle);
    case ConvMode::Lower:
      return names::LowerNameGet(strPathData, kStyle);
    case ConvMode::Sfn:
      return SfnNameGet(strPathData);
    case ConvMode::Name83:
      return names::Name83Get(strPathData, kStyle);
    case ConvMode::Zenkaku:
      return names::ZenkakuName(strPathData, options.DblExp, kStyle);
    case ConvMode::Hankaku:
      return names::HankakuName(strPathData, options.DblExp, options.Hira, kStyle);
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

std::int16_t FileNameChange(RenameContext& context, const std::u16string& strPathData, ConvMode mode) {
  return FileNameChangeOf(context, strPathData, mode);
}

std::int16_t FileNameChange(RenameContext& context, const std::u16string& strPathData, std::int16_t intMode) {
  return FileNameChangeOf(context, strPathData, ConvModeFromIndex(intMode));
}

}  // namespace core
