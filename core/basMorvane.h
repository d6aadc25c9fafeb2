// SPDX-License-Identifier: GPL-3.0-or-later
// The per-file rename step shared by the silent and the interactive run.
#pragma once

#include "core/ConvMode.h"

#include <cstdint>
#include <string>

namespace core {

class RunLog;
class RenamedList;
class RunTally;
struct Options;
class MoveRecorder;
class MoveBatch;

// Temporary name suffix: keeps a case-only rename working on case-insensitive file systems.
inline const std::u16string kTempSuffix = u".Tmpらりぃ";
// The same spelled in ASCII, for a file system that refuses the first one (fusefat: "Operation not permitted").
inline const std::u16string kAsciiTempSuffix = u".Tmprarii";

// The new full path for a mode (empty when the mode gives none: 8+3 refused, no short name).
// UpperUnlessLfn is computed like Upper; the LFN rule is FileNameChange's.
std::u16string NewPathGet(const std::u16string& strPathData, ConvMode mode, const Options& options);
// The same for a ConvMode given as a number; empty outside 0 to 6.
std::u16string NewPathGet(const std::u16string& strPathData, std::int16_t intMode, const Options& options);

struct RenameContext {
  RunLog& log;
  RenamedList& renamed;
  const Options& options;
  MoveRecorder* recorder = nullptr;  // the journal, told of every move on disk; none when null
  RunTally* tally = nullptr;         // counts each file's outcome; none when null
  // The moves whose intents the run driver recorded ahead, in one write for many files; the entries take them
  // in their order. None: each move records its own intent.
  MoveBatch* batch = nullptr;
};

// Plans the one file (core/RenamePlan.h) and executes the plan: logs the file, renames it on disk in one step
// (through the temporary name only where the new name already names the file's own entry) and logs the
// outcome; 0 when the file now bears the new name, 1 when it was not renamed.
std::int16_t FileNameChange(RenameContext& context, const std::u16string& strPathData, ConvMode mode);
// The same for a ConvMode given as a number; outside 0 to 6 the file is logged as not renamed.
std::int16_t FileNameChange(RenameContext& context, const std::u16string& strPathData, std::int16_t intMode);

}  // namespace core
