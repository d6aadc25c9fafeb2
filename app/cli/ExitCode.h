// The exit statuses of morvane2-cli.
#pragma once

namespace cli {

enum class ExitCode : int {
  AllRenamed = 0,      // every file bears its new name (or already did)
  SomeNotRenamed = 1,  // at least one file was not renamed, or a named path was skipped
  UsageError = 2,      // unknown mode or option, unreadable list file, no path at all
};

}  // namespace cli
