// SPDX-License-Identifier: GPL-3.0-or-later
// What the core needs for one run of morvane2-cli, made from the parsed options and the stored Options.
#pragma once

#include "app/cli/CliOptions.h"
#include "core/Options.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct CliConfig {
  std::int16_t mode = 2;
  core::Options options;  // the stored Options with Hira and DblExp as the command line says
  bool dryRun = false;
  bool force = false;                   // a repair renames an ambiguous name all the same
  bool recursive = false;               // a repair takes a folder and every name under it
  bool json = false;                    // one JSON object per file on standard output instead of the run log
  bool quiet = false;                   // nothing on standard output
  bool verbose = false;                 // the counts on standard error at the end
  std::vector<std::uint32_t> pathArgs;  // the paths given as arguments, by index
  std::function<std::u16string(std::size_t)> argument;  // the text of an argument
  std::optional<std::u16string> filesFrom;
  char listSeparator = '\n';
  unsigned jobs = 0;  // the workers of a run; 0: as many as pay on the folders' file system
};

// The path indexes are moved out of the parsed options, not copied; argument gives the text of one.
CliConfig MakeCliConfig(CliOptions cliOptions, const core::Options& stored,
                        std::function<std::u16string(std::size_t)> argument = {});

}  // namespace cli
