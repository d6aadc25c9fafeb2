// SPDX-License-Identifier: GPL-3.0-or-later
// The headless run: every path streamed through the rename step, the run log on standard output.
#pragma once

#include "app/cli/CliConfig.h"
#include "app/cli/ExitCode.h"

namespace cli {

// Renames (or, in a dry run, only computes) every path of the configuration, one file at a time, the run log on
// standard output and the failures on standard error; memory stays flat whatever the number of files, but for
// the set that collapses duplicates. Stops between two files when a signal asks for it or the output fails.
ExitCode RunCli(CliConfig config);

}  // namespace cli
