// The per-file rename step shared by the silent and the interactive run.
#include "core/basMorvane.h"

#include "core/FileNames.h"
#include "core/Options.h"
#include "core/RenameObserver.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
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
  try {
    log.ListInAdd(line);
  } catch (...) {
  }
}

void LogRes(RunLog& log, std::int16_t id) {
  try {
    Log(log, resMorvane::ResText(id));
  } catch (...) {
  }
}

bool Rename(RenameContext& context, const std::u16string& from, const std::u16string& to) {
  // No rename without its record in the journal.
  if (context.observer && !context.observer->BeforeRename(from, to)) return false;
  bool done = false;
  try {
    // Never onto another file's name: two names that meet make the rename fail, never lose a file.
    done = platform::Fs().RenameNoReplace(from, to).ok();
  } catch (...) {
  }
  if (context.observer) context.observer->AfterRename(from, to, done);
  return done;
}

// The step renames files only: a folder put in the file's place since it was listed is left where it is.
bool IsFolderNow(const std::u16string& path) {
  try {
    return platform::Fs().IsFolder(path);
  } catch (...) {
    return false;
  }
}

void LogRenamed(RunLog& log, const std::u16string& newPath) {
  LogRes(log, 20003);
  try {
    Log(log, u"　[ " + names::VisibleText(names::FileNamePart(newPath, kStyle)) + u" ]");
  } catch (...) {
  }
  LogRes(log, 20004);
}

}  // namespace

std::u16string NewPathGet(const std::u16string& strPathData, std::int16_t intMode, const Options& options) {
  try {
    switch (intMode) {
      case 0:
      case 1:
        return names::UpperNameGet(strPathData, kStyle);
      case 2:
        return names::LowerNameGet(strPathData, kStyle);
      case 3:
        return SfnNameGet(strPathData);
      case 4:
        return names::Name83Get(strPathData, kStyle);
      case 5:
        return names::ZenkakuName(strPathData, options.DblExp, kStyle);
      case 6:
        return names::HankakuName(strPathData, options.DblExp, options.Hira, kStyle);
      default:
        return {};
    }
  } catch (...) {
    return {};
  }
}

std::int16_t FileNameChange(RenameContext& context, const std::u16string& strPathData, std::int16_t intMode) {
  RunLog& log = context.log;
  const std::u16string& oldPath = strPathData;
  std::int16_t result = 1;
  std::u16string newPath;

  try {
    // A name may hold a line break or a terminal's escape: shown visibly, each log line stays one line.
    Log(log, u"[ " + names::VisibleText(names::ShortDispPath(oldPath, kStyle)) + u" ]");
  } catch (...) {
  }

  bool lfn = false;
  try {
    lfn = intMode == 1 && !names::Is83Name(oldPath, kStyle);
  } catch (...) {
  }

  if (lfn) {
    LogRes(log, 20000);
  } else {
    newPath = NewPathGet(oldPath, intMode, context.options);
    if (intMode == 4) {
      if (newPath.empty()) {
        LogRes(log, 20005);
      } else if (newPath == oldPath) {
        LogRes(log, 20001);
        result = 0;
      } else if (IsFolderNow(oldPath) || !Rename(context, oldPath, newPath)) {
        LogRes(log, 20002);
      } else {
        result = 0;
        LogRenamed(log, newPath);
      }
    } else if (newPath == oldPath) {
      LogRes(log, 20001);
      result = 0;
    } else if (newPath.empty()) {
      // No name to go to: the file is not moved to the temporary name for nothing.
      LogRes(log, 20002);
    } else {
      // Through the temporary name, so that a change of letter case alone also works where case is not told apart.
      const std::u16string tempPath = oldPath + kTempSuffix;
      if (IsFolderNow(oldPath) || !Rename(context, oldPath, tempPath)) {
        LogRes(log, 20002);
      } else if (Rename(context, tempPath, newPath)) {
        result = 0;
        LogRenamed(log, newPath);
      } else {
        LogRes(log, 20002);
        // Back to the old name; should that fail too, the file keeps the temporary name and nothing is lost.
        Rename(context, tempPath, oldPath);
      }
    }
  }

  if (result == 0) {
    try {
      context.renamed.ListInAdd(newPath);
    } catch (...) {
    }
  }
  return result;
}

}  // namespace core
