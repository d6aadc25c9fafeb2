// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of a run: for each target the outcome decided before anything is renamed, and its execution.
#pragma once

#include "core/ConvMode.h"
#include "core/res/Language.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace core {

struct Options;
struct RenameContext;

enum class PlanOutcome {
  Rename,          // to newPath
  Unchanged,       // the name already is the conversion's (20001); error NotTextError: a name not UTF-8, kept
  NoName,          // no name in this mode: the LFN rule (20000), no 8.3 form (20005), no short name, no repair
  TakenByOther,    // another file bears newPath (a case-only change of the file's own entry is not that)
  TakenInRun,      // an earlier entry of the same run goes to newPath
  TooLong,         // newPath's name is longer than the file system takes
  InvalidName,     // the conversion gives no valid name: empty, "." or "..", a separator in it
  TemporaryName,   // the file bears a temporary name left by an interrupted run: never converted
  NotAFile,        // the path names no file now: gone, or a folder in its place
  Ambiguous,       // a repair with two readings (CP932 that may be EUC-JP, a name that reads as Japanese as it
                   // stands): newPath is the repair's reading, otherPath the other; renamed only when forced
  FolderReadOnly,  // the folder takes no rename: a read-only mount, no write or search permission
  OtherUsersFile,  // a sticky folder, and the file is another user's
};

struct PlanEntry {
  std::u16string oldPath;
  std::u16string newPath;  // the conversion's path (empty where it gives none), also where it is not renamed
  PlanOutcome outcome = PlanOutcome::InvalidName;
  int error = 0;  // the system's error code where one is known (errno, GetLastError)
  ConvMode mode = ConvMode::Upper;
  // The file as the plan's lookup found it (identity, birth time), for the journal to record with the intent;
  // set wherever the plan looked the file up, that is for every entry planned Rename.
  std::optional<platform::EntryInfo> lookedUp;
  std::u16string otherPath;  // Ambiguous: the other reading (as EUC-JP, or the name as it stands)
};

// How far a plan looks at the disk. A preview (the dry run) looks up the new name of each entry; a run leaves
// that to the rename itself, which finds a taken name in the same system call that would have asked.
enum class PlanDepth { Preview, Run };

// Plans the entries of one run in run order, one after the other, so that a run of any length can be streamed;
// it remembers the new names given so far as hashes only.
class RunPlanner {
public:
  RunPlanner(ConvMode mode, const Options& options, PlanDepth depth = PlanDepth::Preview);
  // Any ConvMode value: one outside 0 to 6 plans every entry as InvalidName.
  RunPlanner(std::int16_t intMode, const Options& options, PlanDepth depth = PlanDepth::Preview);

  PlanEntry Plan(const std::u16string& path);
  // The same for a caller that has just looked the file up (Fs().Lookup): that one lookup serves the plan too.
  PlanEntry Plan(const std::u16string& path, const platform::EntryInfo& justLookedUp);

  // The entry's rename did not happen after all: its new name is free again for the entries after it.
  void NotRenamed(const PlanEntry& entry);

  // A repair renames an Ambiguous name all the same: CP932 that may be EUC-JP, a name that reads as Japanese.
  void SetForce(bool force) { m_force = force; }
  // A repair over a folder's tree renames folders too; otherwise a folder is NotAFile.
  void SetFolders(bool folders) { m_folders = folders; }

private:
  PlanEntry PlanWith(const std::u16string& path, const platform::EntryInfo* justLookedUp);
  std::size_t SlotOf(std::uint64_t hash) const;
  bool TakenEarlier(std::uint64_t hash) const;
  // True when an earlier entry took the name; else the name is this entry's from now on.
  bool TakeName(std::uint64_t hash);
  void Remember(std::uint64_t hash);

  std::optional<ConvMode> m_mode;
  const Options& m_options;
  PlanDepth m_depth;
  bool m_force = false;
  bool m_folders = false;
  std::vector<std::uint64_t> m_given;  // open addressing over the hashes of the new paths given
  std::size_t m_usedSlots = 0;
  // The CLI's workers plan with one planner, each in folders of its own: the table of names is theirs in turn.
  std::unique_ptr<std::mutex> m_givenMutex = std::make_unique<std::mutex>();
};

// Why a mode gives no name (an entry planned NoName): one answer per mode, which the log line, the reason on
// standard error and the window's preview each put in their own words.
enum class NoNameReason { LfnKept, No83Form, NoShortName, NotCp932, NotEucJp, NoRoundTrip };
NoNameReason NoNameReasonOf(ConvMode mode);

// A short English reason for standard error ("a file of that name exists"); empty for an entry renamed.
std::u16string PlanReason(const PlanEntry& entry, Language language = Language::English);

// What executing an entry came to beyond its result: the outcome as the disk decided it, the system's error, and
// where the file is when neither the second step of the temporary-name hop nor the rename back succeeded.
struct StepReport {
  PlanOutcome outcome = PlanOutcome::Rename;
  int error = 0;
  std::u16string leftAs;  // the temporary name the file stays under; empty when it has its old or new name
  bool stopped = false;   // the observer refused a rename (it could not record it), so nothing moved
  ConvMode mode = ConvMode::Upper;
  std::u16string newPath, otherPath;  // Ambiguous: the two readings
};

// Logs the file, renames it as planned and logs the outcome (the run log lines of the per-file step); 0 when the
// file now bears the new name, 1 when it was not renamed.
std::int16_t ExecutePlanEntry(RenameContext& context, const PlanEntry& entry, StepReport* report = nullptr);

// The reason for a report, as PlanReason gives it for an entry. The CLI's words, in its language.
std::u16string StepReason(const StepReport& report, Language language = Language::English);

}  // namespace core
