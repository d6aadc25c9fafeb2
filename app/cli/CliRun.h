// The headless run: every path streamed through the rename step, the run log on standard output.
#pragma once

#include "app/cli/CliConfig.h"
#include "app/cli/ExitCode.h"

#include <cstdio>

namespace cli {

// Renames (or, in a dry run, only computes) every path of the configuration, one file at a time; memory stays
// flat whatever the number of files, but for the set that collapses duplicates.
ExitCode RunCli(const CliConfig& config, std::FILE* out, std::FILE* err);

}  // namespace cli
