// The headless run: every path streamed through the rename step, the run log on standard output.
#include "app/cli/CliRun.h"

#include "app/cli/CliOutput.h"
#include "app/cli/CliProgress.h"
#include "app/cli/CompactSet.h"
#include "app/cli/FileIdSet.h"
#include "core/FileNames.h"
#include "core/RenamePlan.h"
#include "core/RenamedList.h"
#include "core/RunJournal.h"
#include "core/RunLog.h"
#include "core/RunTally.h"
#include "core/basMorvane.h"
#include "core/res/resAll.h"
#include "names/PathStyle.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/ResolvedPath.h"
#include "platform/StopSignal.h"
#include "platform/SysError.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>

namespace cli {

namespace {

constexpr auto kStyle = names::NativeStyle;
constexpr char16_t kSeparator = names::Separator(kStyle);

void Complain(const std::u16string& what, const std::u16string& why) {
  // Standard error is where failures are told; when it fails too, there is nowhere left to tell it.
  platform::WriteErr(u"morvane2-cli: " + what + u": " + why + u"\n");
}

struct PathKeyHash {
  std::uint64_t operator()(std::uint64_t key) const noexcept { return key; }
};

// The CLI's modes are ConvMode values: the seven buttons' and the Shift_JIS repair, which is no button index.
std::optional<core::ConvMode> ModeOf(std::int16_t value) {
  if (value == static_cast<std::int16_t>(core::ConvMode::SjisRepair)) return core::ConvMode::SjisRepair;
  return core::ConvModeFromIndex(value);
}

core::RunPlanner MakePlanner(const CliConfig& config) {
  const core::PlanDepth depth = config.dryRun ? core::PlanDepth::Preview : core::PlanDepth::Run;
  const std::optional<core::ConvMode> mode = ModeOf(config.mode);
  if (mode) return core::RunPlanner(*mode, config.options, depth);
  return core::RunPlanner(config.mode, config.options, depth);
}

class Runner {
public:
  Runner(const CliConfig& config, core::RenameObserver* journal)
      : m_config(config),
        m_context{m_log, m_renamed, m_config.options, journal, &m_tally},
        m_planner(MakePlanner(config)) {}

  void SetProgress(CliProgress* progress) { m_progress = progress; }

  // False once the run must stop: a signal asked for it, or the output failed.
  bool GoingOn() const { return platform::StopSignal() == 0 && !m_output.Failed(); }

  void Path(const std::u16string& given) {
    if (given.empty()) return;
    if (m_progress) m_progress->Step();
    PathSteps(given);
    // The file's lines go out once its steps are done, so a run killed at any moment has printed all it did.
    m_output.Flush();
    platform::NoteFileDone();
  }

  ExitCode Finish() {
    const int signal = platform::StopSignal();
    if (!m_config.dryRun && !m_output.Failed()) {
      m_log.ListInAdd(m_tally.Line());
      m_log.ListInAdd(resAll::ResText(signal != 0 ? resAll::id::kRunCancelled : resAll::id::kRunFinished));
      TakeLog();
    }
    if (!m_output.Close()) {
      Complain(u"write error", platform::ErrorText(m_output.Error()));
      m_status = ExitCode::SomeNotRenamed;
    }
    return signal != 0 ? StoppedBy(signal) : m_status;
  }

private:
  void PathSteps(const std::u16string& given) {
    // A relative path against a current folder that is gone would name some other file, under "/" or anywhere.
    if (!IsAbsolute(given) && m_currentDir.empty()) {
      return Skip(given, u"the current folder cannot be read, skipped");
    }
    const std::u16string resolved = platform::ResolvedPath(Absolute(given));
    const std::u16string longPath = resolved.empty() ? resolved : m_longPaths.Get(resolved);
    if (longPath.empty()) {
      if (!resolved.empty() && (DoneUnderNewName(resolved) || PlannedUnderNewName(resolved))) return;
      return Skip(given, u"no such file, skipped");
    }
    // One lookup tells that the file is there, that it is no folder, and which file it is; the plan uses it too.
    const std::optional<platform::EntryInfo> info = platform::Fs().Lookup(longPath);
    if (!info) return Skip(given, u"no such file, skipped");
    if (info->kind == platform::EntryKind::Folder) return Skip(given, u"is a folder, skipped");
    if (!core::FileOpenCheck(longPath)) return Skip(given, u"cannot be read, skipped");
    // One file is one entry, whatever spelling named it (another letter case, a link to its folder); but a file
    // of more than one hard link has an entry under each name, and each entry is converted.
    if (!m_doneFiles.Insert(info->id) && (info->links <= 1 || EntryDone(info->id, longPath))) return;

    const core::PlanEntry entry = m_planner.Plan(longPath, *info);
    if (m_config.dryRun) {
      const bool renamed = entry.outcome == core::PlanOutcome::Rename || entry.outcome == core::PlanOutcome::Unchanged;
      // One line per file, its two fields apart: a tab or a line break in a name is shown in the visible form.
      m_output.Add(names::VisibleText(entry.oldPath) + u"\t" + (renamed ? names::VisibleText(entry.newPath) : u""));
      if (renamed) {
        Note(given, core::PlanReason(entry));
      } else {
        Fail(given, core::PlanReason(entry));
      }
      if (info->links > 1) m_linkedEntries.emplace(info->id, entry.oldPath);
      // The real run would find the file under this name from now on.
      if (entry.outcome == core::PlanOutcome::Rename && entry.newPath != entry.oldPath) {
        m_plannedNames.Insert(PathKey(entry.newPath));
      }
      return;
    }
    core::StepReport report;
    const bool renamed = core::ExecutePlanEntry(m_context, entry, &report) == 0;
    if (!renamed) {
      // The new name it did not take is free for the entries after it.
      m_planner.NotRenamed(entry);
      Fail(given, core::StepReason(report));
    } else {
      Note(given, core::StepReason(report));
    }
    if (info->links > 1) {
      const bool moved = renamed && entry.outcome == core::PlanOutcome::Rename;
      m_linkedEntries.emplace(info->id, moved ? entry.newPath : entry.oldPath);
    }
    TakeLog();
    // The renamed files are not shown: emptied, the list stays one file long.
    m_renamed.Clear();
  }

  // The file's lines go from the log to the output here, outside the step, so that a line that cannot be taken
  // is a failure of the output and not a line silently missing. Emptied, the log stays one file long.
  void TakeLog() {
    try {
      for (int i = 0; i < m_log.Count(); ++i) m_output.Add(m_log.Line(i));
    } catch (const std::bad_alloc&) {
      m_output.Fail(ENOMEM);
    }
    m_log.RefreshForm();
  }

  static bool IsAbsolute(const std::u16string& given) {
    // Windows paths are made whole by the resolution itself (GetFullPathNameW).
    if constexpr (kStyle == names::PathStyle::Posix) return given[0] == u'/';
    return true;
  }

  // The current folder is read once: the run never changes it. Only called with a current folder known.
  std::u16string Absolute(const std::u16string& given) const {
    if (IsAbsolute(given)) return given;
    return m_currentDir.back() == kSeparator ? m_currentDir + given : m_currentDir + kSeparator + given;
  }

  // True when the path names an entry done before, of a file with more than one.
  bool EntryDone(const platform::FileId& id, const std::u16string& path) {
    const auto [first, last] = m_linkedEntries.equal_range(id);
    for (auto it = first; it != last; ++it) {
      if (platform::Fs().SameEntry(it->second, path)) return true;
    }
    return false;
  }

  // A file renamed a moment ago no longer answers to the name it was given by, but the name the conversion
  // gives that spelling finds it: named twice, done once. Decided by identity, so that a file of that name which
  // this run did not touch still makes the spelling a missing file.
  bool DoneUnderNewName(const std::u16string& path) const {
    const std::optional<core::ConvMode> mode = ModeOf(m_config.mode);
    if (!mode) return false;
    const std::u16string newPath = core::NewPathGet(path, *mode, m_config.options);
    if (newPath.empty() || newPath == path) return false;
    const std::optional<platform::FileId> id = platform::Fs().Identity(newPath);
    return id && m_doneFiles.Contains(*id);
  }

  // The dry run renames nothing, so a later spelling of a new name it planned finds no file: it is the file the
  // real run would have renamed a moment before, named twice and done once there too.
  bool PlannedUnderNewName(const std::u16string& path) {
    if (!m_config.dryRun) return false;
    const std::u16string longPath = m_longPaths.InLongFolder(path);
    if (longPath.empty()) return false;
    if (m_plannedNames.Contains(PathKey(longPath))) return true;
    const std::optional<core::ConvMode> mode = ModeOf(m_config.mode);
    if (!mode) return false;
    const std::u16string newPath = core::NewPathGet(longPath, *mode, m_config.options);
    return !newPath.empty() && m_plannedNames.Contains(PathKey(newPath));
  }

  // Eight bytes a planned name; two paths sharing a 64-bit hash are too unlikely to weigh against holding every
  // path of a long list.
  static std::uint64_t PathKey(const std::u16string& path) { return MixBits(std::hash<std::u16string>{}(path)); }

  // Why a file that bears its name kept it, where that is worth saying (a name that is not UTF-8).
  void Note(const std::u16string& given, const std::u16string& why) {
    if (why.empty()) return;
    if (m_progress) m_progress->Finish();
    Complain(names::VisibleText(given), why);
  }

  void Fail(const std::u16string& given, const std::u16string& why) {
    // The message starts on a clean line; the count comes back with the next file.
    if (m_progress) m_progress->Finish();
    Complain(names::VisibleText(given), why);
    m_status = ExitCode::SomeNotRenamed;
  }

  // A file left out before its step: a failure of the run, counted as one.
  void Skip(const std::u16string& given, const std::u16string& why) {
    Fail(given, why);
    m_tally.Failed();
  }

  const CliConfig& m_config;
  CliProgress* m_progress = nullptr;
  CliOutput m_output;
  core::RunLog m_log;
  core::RenamedList m_renamed;
  core::RunTally m_tally;
  core::RenameContext m_context;
  core::RunPlanner m_planner;
  FileIdSet m_doneFiles;  // the files done, so that a file named twice is renamed once
  // The entries done of the files with more than one, where they are now: only such files cost a path.
  std::unordered_multimap<platform::FileId, std::u16string, FileIdHash> m_linkedEntries;
  CompactSet<std::uint64_t, PathKeyHash> m_plannedNames{0};  // dry run: the new names planned, by PathKey
  ExitCode m_status = ExitCode::AllRenamed;
  const std::u16string m_currentDir = platform::Fs().CurrentDir();
  core::LongPathCache m_longPaths;
};

// Reads the list piece by piece, so that a list of any length takes no more memory than its longest path. False
// when reading failed; a stop asked for while waiting for the list ends the reading without a failure.
bool StreamList(std::FILE* list, char separator, Runner& runner) {
  std::string piece;
  char buffer[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, list);
    const int readError = std::ferror(list) ? errno : 0;
    for (std::size_t i = 0; i < got; ++i) {
      if (buffer[i] == separator) {
        // A list written on Windows ends its lines with CR LF; the CR belongs to the line end, not the name.
        if (separator == '\n' && !piece.empty() && piece.back() == '\r') piece.pop_back();
        if (!runner.GoingOn()) return true;
        runner.Path(platform::TextFromNative(piece));
        piece.clear();
      } else {
        piece.push_back(buffer[i]);
      }
    }
    if (readError == EINTR) {
      // A signal came while the read waited: the handler noted it, and the stop is taken at the next path.
      std::clearerr(list);
      if (!runner.GoingOn()) return true;
      continue;
    }
    if (readError != 0) return false;
    if (got < sizeof buffer) break;  // the end of the list
  }
  if (separator == '\n' && !piece.empty() && piece.back() == '\r') piece.pop_back();
  if (!piece.empty() && runner.GoingOn()) runner.Path(platform::TextFromNative(piece));
  return true;
}

// The number of entries of a list that can be read twice (a file, not a pipe); 0 when it cannot be told.
std::uint64_t CountEntries(std::FILE* list, char separator) {
  if (list == stdin || std::fseek(list, 0, SEEK_SET) != 0) return 0;
  std::uint64_t count = 0;
  bool inEntry = false;
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, list)) > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      if (buffer[i] == separator) {
        if (inEntry) ++count;
        inEntry = false;
      } else {
        inEntry = true;
      }
    }
  }
  if (inEntry) ++count;
  if (std::ferror(list) || std::fseek(list, 0, SEEK_SET) != 0) return 0;
  return count;
}

}  // namespace

ExitCode RunCli(CliConfig config) {
  std::FILE* list = nullptr;
  if (config.filesFrom) {
    // Opened before anything is renamed: an unreadable list is a usage error with nothing done.
    if (*config.filesFrom == u"-") {
      list = stdin;
    } else {
      const platform::InputFile opened = platform::OpenInputFile(*config.filesFrom);
      if (!opened.file) {
        Complain(u"cannot read the list file " + names::VisibleText(*config.filesFrom),
                 platform::ErrorText(opened.error));
        return ExitCode::UsageError;
      }
      list = opened.file;
    }
  } else if (config.pathArgs.empty()) {
    platform::WriteErr(u"morvane2-cli: no path given (see --help)\n");
    return ExitCode::UsageError;
  }

  // No rename without its journal: a run that cannot keep one does not start.
  std::unique_ptr<core::RunJournal> journal;
  if (!config.dryRun) {
    core::JournalOpenError error;
    journal = core::RunJournal::Start(config.mode, error);
    if (!journal) {
      platform::WriteErr(u"morvane2-cli: " + core::JournalOpenErrorText(error) + u"\n");
      if (list && list != stdin) std::fclose(list);
      return ExitCode::SomeNotRenamed;
    }
  }

  Runner runner(config, journal.get());
  // A count on the terminal where the log itself goes to a file or a pipe and the run would look stalled.
  const bool progressWanted = CliProgress::Wanted(platform::StdoutIsTerminal(), platform::StderrIsTerminal());
  std::uint64_t total = 0;
  if (progressWanted) {
    total = config.pathArgs.size();
    if (list) {
      const std::uint64_t listed = CountEntries(list, config.listSeparator);
      total = list == stdin || listed == 0 ? 0 : total + listed;
    }
  }
  CliProgress progress(progressWanted, total, [](const std::u16string& text) { platform::WriteErr(text); });
  runner.SetProgress(&progress);
  for (const std::uint32_t index : config.pathArgs) {
    if (!runner.GoingOn()) break;
    runner.Path(config.argument(index));
  }
  bool listRead = true;
  if (list) {
    if (runner.GoingOn()) listRead = StreamList(list, config.listSeparator, runner);
    if (list != stdin) std::fclose(list);
  }
  progress.Finish();
  ExitCode status = runner.Finish();
  if (journal && !journal->Mark("finished")) {
    platform::WriteErr(u"morvane2-cli: the journal " + names::VisibleText(journal->Path()) +
                       u" could not be marked finished; the next start replays it\n");
  }
  platform::NoteFileDone();
  if (!listRead) {
    platform::WriteErr(u"morvane2-cli: reading the list file failed\n");
    if (status == ExitCode::AllRenamed || status == ExitCode::SomeNotRenamed) status = ExitCode::UsageError;
  }
  return status;
}

}  // namespace cli
