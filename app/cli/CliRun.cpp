// The headless run: every path streamed through the rename step, the run log on standard output.
#include "app/cli/CliRun.h"

#include "app/cli/CliProgress.h"

#include "core/FileNames.h"
#include "core/RenamePlan.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/basMorvane.h"
#include "core/res/resAll.h"
#include "names/PathStyle.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace cli {

namespace {

constexpr char16_t kSeparator = names::Separator(names::NativeStyle);

void WriteLine(std::FILE* stream, const std::u16string& text) {
#ifdef _WIN32
  // A console shows Japanese only through the console's own call; pipes and files get UTF-8 as elsewhere.
  if (stream == stdout || stream == stderr) {
    std::fflush(stream);
    if (stream == stdout) {
      platform::WriteOut(text + u"\n");
    } else {
      platform::WriteErr(text + u"\n");
    }
    return;
  }
#endif
  const std::string bytes = platform::Utf8FromText(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fputc('\n', stream);
}

void Complain(std::FILE* err, const std::u16string& path, const char* why) {
  WriteLine(err, u"morvane2-cli: " + names::VisibleText(path) + u": " +
                     std::u16string(why, why + std::char_traits<char>::length(why)));
}

bool IsAbsolute(const std::u16string& path) {
  if constexpr (names::NativeStyle == names::PathStyle::Windows) {
    return path.size() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
  } else {
    return !path.empty() && path[0] == u'/';
  }
}

// The absolute form of an argument: against the current folder, without "." components or doubled separators.
std::u16string AbsolutePath(const std::u16string& given, const std::u16string& currentDir) {
  std::u16string path = given;
  if constexpr (names::NativeStyle == names::PathStyle::Windows) {
    for (auto& c : path) {
      if (c == u'/') c = u'\\';
    }
  }
  if (!IsAbsolute(path)) {
    std::u16string folder = currentDir;
    if (folder.empty() || folder.back() != kSeparator) folder += kSeparator;
    path = folder + path;
  }
  std::u16string clean;
  clean.reserve(path.size());
  std::size_t start = 0;
  if constexpr (names::NativeStyle == names::PathStyle::Windows) {
    clean = path.substr(0, 2);
    start = 2;
  }
  while (start < path.size()) {
    std::size_t end = path.find(kSeparator, start);
    if (end == std::u16string::npos) end = path.size();
    const std::u16string_view piece(path.data() + start, end - start);
    if (!piece.empty() && piece != u".") {
      clean += kSeparator;
      clean += piece;
    }
    start = end + 1;
  }
  if (clean.empty() || clean.back() == u':') clean += kSeparator;
  return clean;
}

std::FILE* OpenList(const std::u16string& name) {
  if (name == u"-") return stdin;
#ifdef _WIN32
  return _wfopen(reinterpret_cast<const wchar_t*>(name.c_str()), L"rb");
#else
  return std::fopen(platform::NativeFromText(name).c_str(), "rb");
#endif
}

// The CLI's modes are ConvMode values: the seven buttons' and the Shift_JIS repair, which is no button index.
std::optional<core::ConvMode> ModeOf(std::int16_t value) {
  if (value == static_cast<std::int16_t>(core::ConvMode::SjisRepair)) return core::ConvMode::SjisRepair;
  return core::ConvModeFromIndex(value);
}

class Runner {
public:
  Runner(const CliConfig& config, std::FILE* out, std::FILE* err)
      : m_config(config), m_out(out), m_err(err), m_context{m_log, m_renamed, m_config.options} {
    // Each line goes out as it is appended, so the log itself never needs to hold more than one file's lines.
    m_log.Subscribe([this](const core::ListChange& change) {
      if (change.kind == core::ListChange::Kind::Inserted) {
        WriteLine(m_out, m_log.Line(change.index));
      }
    });
  }

  void SetProgress(CliProgress* progress) { m_progress = progress; }

  void Path(const std::u16string& given) {
    if (given.empty()) return;
    if (m_progress) m_progress->Step();
    const std::u16string absolute = AbsolutePath(given, m_currentDir);
    // Checked before the lookup: a file renamed a moment ago no longer answers to the name it was given by.
    if (m_seen.count(platform::Utf8FromText(absolute)) != 0) return;
    const std::u16string longPath = LongPath(absolute);
    if (longPath.empty()) return Skip(given, "no such file, skipped");
    // The open check also refuses folders; only then is it worth asking which of the two it was.
    if (!core::FileOpenCheck(longPath)) {
      return Skip(given, platform::Fs().IsFolder(longPath) ? "is a folder, skipped" : "cannot be read, skipped");
    }
    if (!m_seen.insert(platform::Utf8FromText(longPath)).second) return;

    const std::optional<core::ConvMode> mode = ModeOf(m_config.mode);
    const core::PlanDepth depth = m_config.dryRun ? core::PlanDepth::Preview : core::PlanDepth::Run;
    const core::PlanEntry entry = mode ? core::RunPlanner(*mode, m_config.options, depth).Plan(longPath)
                                       : core::RunPlanner(m_config.mode, m_config.options, depth).Plan(longPath);
    if (m_config.dryRun) {
      const bool named = entry.outcome == core::PlanOutcome::Rename || entry.outcome == core::PlanOutcome::Unchanged;
      if (!named) m_status = ExitCode::SomeNotRenamed;
      // One line per file, its two fields apart: a tab or a line break in a name is shown in the visible form.
      WriteLine(m_out, names::VisibleText(longPath) + u"\t" + (named ? names::VisibleText(entry.newPath) : u""));
      if (named) Note(given, core::PlanReason(entry));
      return;
    }
    core::StepReport report;
    if (core::ExecutePlanEntry(m_context, entry, &report) != 0) {
      m_status = ExitCode::SomeNotRenamed;
    } else {
      Note(given, core::StepReason(report));
    }
    // The lines are printed already and the renamed files are not shown: emptied, both stay one file long.
    m_log.RefreshForm();
    m_renamed.Clear();
  }

  ExitCode Finish() {
    if (!m_config.dryRun) m_log.ListInAdd(resAll::ResText(resAll::id::kRunFinished));
    std::fflush(m_out);
    return m_status;
  }

private:
  // core::LongPathGet, with the canonical folder kept from the file before: the run renames files, never
  // folders, so a list of one folder's files costs one lookup per file instead of one per component.
  std::u16string LongPath(const std::u16string& absolute) {
    const std::u16string folder = names::DirNamePart(absolute, names::NativeStyle);
    if (folder.empty() || folder == absolute) return core::LongPathGet(absolute);
    if (folder != m_folder) {
      m_folder = folder;
      m_longFolder = core::LongPathGet(folder);
    }
    if (m_longFolder.empty()) return {};
    const auto name = platform::Fs().EntryName(absolute);
    if (!name || name->empty()) return {};
    return m_longFolder.back() == kSeparator ? m_longFolder + *name : m_longFolder + kSeparator + *name;
  }

  // Why a file that kept its name did so, where it is worth saying (a name that is not UTF-8).
  void Note(const std::u16string& given, const std::u16string& why) {
    if (why.empty()) return;
    if (m_progress) m_progress->Finish();
    WriteLine(m_err, u"morvane2-cli: " + names::VisibleText(given) + u": " + why);
  }

  void Skip(const std::u16string& given, const char* why) {
    // The message starts on a clean line; the count comes back with the next file.
    if (m_progress) m_progress->Finish();
    Complain(m_err, given, why);
    m_status = ExitCode::SomeNotRenamed;
  }

  const CliConfig& m_config;
  CliProgress* m_progress = nullptr;
  std::FILE* m_out;
  std::FILE* m_err;
  core::RunLog m_log;
  core::RenamedList m_renamed;
  core::RenameContext m_context;
  std::unordered_set<std::string> m_seen;  // canonical paths done, so that duplicates collapse
  ExitCode m_status = ExitCode::AllRenamed;
  const std::u16string m_currentDir = platform::Fs().CurrentDir();
  std::u16string m_folder;      // the folder of the file before, as given
  std::u16string m_longFolder;  // and its canonical long form
};

// Reads the list piece by piece, so that a list of any length takes no more memory than its longest path.
bool StreamList(std::FILE* list, char separator, Runner& runner) {
  std::string piece;
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, list)) > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      if (buffer[i] == separator) {
        // A list written on Windows ends its lines with CR LF; the CR belongs to the line end, not the name.
        if (separator == '\n' && !piece.empty() && piece.back() == '\r') piece.pop_back();
        runner.Path(platform::TextFromNative(piece));
        piece.clear();
      } else {
        piece.push_back(buffer[i]);
      }
    }
  }
  if (separator == '\n' && !piece.empty() && piece.back() == '\r') piece.pop_back();
  if (!piece.empty()) runner.Path(platform::TextFromNative(piece));
  return !std::ferror(list);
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

ExitCode RunCli(const CliConfig& config, std::FILE* out, std::FILE* err) {
  std::FILE* list = nullptr;
  if (config.filesFrom) {
    // Opened before anything is renamed: an unreadable list is a usage error with nothing done.
    list = OpenList(*config.filesFrom);
    if (!list) {
      std::fprintf(err, "morvane2-cli: cannot read the list file %s\n",
                   platform::Utf8FromText(*config.filesFrom).c_str());
      return ExitCode::UsageError;
    }
  } else if (config.paths.empty()) {
    std::fprintf(err, "morvane2-cli: no path given (see --help)\n");
    return ExitCode::UsageError;
  }

  Runner runner(config, out, err);
  // A count on the terminal where the log itself goes to a file or a pipe and the run would look stalled.
  const bool progressWanted =
      out == stdout && err == stderr && CliProgress::Wanted(platform::StdoutIsTerminal(), platform::StderrIsTerminal());
  std::uint64_t total = 0;
  if (progressWanted) {
    total = config.paths.size();
    if (list) {
      const std::uint64_t listed = CountEntries(list, config.listSeparator);
      total = list == stdin || listed == 0 ? 0 : total + listed;
    }
  }
  CliProgress progress(progressWanted, total, [](const std::u16string& text) { platform::WriteErr(text); });
  runner.SetProgress(&progress);
  for (const auto& path : config.paths) runner.Path(path);
  bool listRead = true;
  if (list) {
    listRead = StreamList(list, config.listSeparator, runner);
    if (list != stdin) std::fclose(list);
  }
  progress.Finish();
  ExitCode status = runner.Finish();
  if (!listRead) {
    std::fprintf(err, "morvane2-cli: reading the list file failed\n");
    status = ExitCode::UsageError;
  }
  return status;
}

}  // namespace cli
