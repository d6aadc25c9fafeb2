// SPDX-License-Identifier: GPL-3.0-or-later
// The new name of the Shift_JIS repair: a name left in CP932 bytes (unpacked from a Windows archive) in UTF-8.
#pragma once

#include <string>

namespace core {

enum class SjisRepairOutcome {
  Repaired,     // the name was CP932; newPath holds the same text in UTF-8
  AlreadyUtf8,  // the name is valid UTF-8 (always so on Windows, whose names are UTF-16): nothing to repair
  NotCp932,     // the name is neither UTF-8 nor CP932: no text to give it
};

struct SjisRepairResult {
  SjisRepairOutcome outcome;
  std::u16string newPath;  // the folder as it was and the whole name, extension included, read as CP932
};

SjisRepairResult SjisRepairName(const std::u16string& path);

}  // namespace core
