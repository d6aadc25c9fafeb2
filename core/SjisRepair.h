// SPDX-License-Identifier: GPL-3.0-or-later
// The new names of the repairs of names left in another encoding's bytes: CP932 (unpacked from a Windows archive)
// and EUC-JP (copied from an old Unix server), each to UTF-8.
#pragma once

#include <string>

namespace core {

enum class SjisRepairOutcome {
  Repaired,     // the name was CP932 (or EUC-JP); newPath holds the same text in UTF-8
  AlreadyUtf8,  // the name is valid UTF-8 (always so on Windows, whose names are UTF-16): nothing to repair
  NotCp932,     // the name is neither UTF-8 nor CP932 (nor EUC-JP): no text to give it
  MaybeEucJp,   // valid CP932 and EUC-JP, and only the CP932 reading holds half-width katakana or user-defined
                // characters: newPath is the CP932 reading, otherPath the EUC-JP one; repaired only when forced
};

struct SjisRepairResult {
  SjisRepairOutcome outcome;
  std::u16string newPath;    // the folder as it was and the whole name, extension included, read as CP932
  std::u16string otherPath;  // MaybeEucJp: the same, read as EUC-JP
};

// The Shift_JIS repair; force repairs a name that may be EUC-JP as CP932 all the same.
SjisRepairResult SjisRepairName(const std::u16string& path, bool force = false);

// The EUC-JP repair: Repaired, AlreadyUtf8, or NotCp932 for bytes that are not EUC-JP either.
SjisRepairResult EucJpRepairName(const std::u16string& path);

}  // namespace core
