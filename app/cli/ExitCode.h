// SPDX-License-Identifier: GPL-3.0-or-later
// The exit statuses of morvane2-cli.
#pragma once

namespace cli {

enum class ExitCode : int {
  AllRenamed = 0,      // every file bears its new name (or already did)
  SomeNotRenamed = 1,  // at least one file was not renamed, a named path was skipped, or the output failed
  UsageError = 2,      // unknown mode or option, unreadable list file, no path at all
  Stopped = 128,       // plus the number of the signal that stopped the run
};

inline ExitCode StoppedBy(int signal) { return static_cast<ExitCode>(static_cast<int>(ExitCode::Stopped) + signal); }

}  // namespace cli
