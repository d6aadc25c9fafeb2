// What the core needs for one run of morvane2-cli, made from the parsed options and the stored Options.
#pragma once

#include "app/cli/CliOptions.h"
#include "core/Options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct CliConfig {
  std::int16_t mode = 2;
  core::Options options;  // the stored Options with Hira and DblExp as the command line says
  bool dryRun = false;
  std::vector<std::u16string> paths;
  std::optional<std::u16string> filesFrom;
  char listSeparator = '\n';
};

// The paths are moved out of the parsed options, not copied.
CliConfig MakeCliConfig(CliOptions cliOptions, const core::Options& stored);

}  // namespace cli
