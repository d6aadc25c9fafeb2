// SPDX-License-Identifier: GPL-3.0-or-later
// What the core needs for one run of morvane2-cli, made from the parsed options and the stored Options.
#include "app/cli/CliConfig.h"

#include "core/ConvMode.h"

#include <utility>

namespace cli {

CliConfig MakeCliConfig(CliOptions cliOptions, const core::Options& stored,
                        std::function<std::u16string(std::size_t)> argument) {
  CliConfig config;
  config.options = stored;
  // A repair is asked for by name only, never by the silent run's setting.
  const std::optional<core::ConvMode> storedMode = core::ConvModeFromValue(stored.AutoExe);
  const bool storedIsRepair = storedMode && core::IsRepair(*storedMode);
  config.mode = cliOptions.mode.value_or(storedIsRepair ? std::int16_t{-1} : stored.AutoExe);
  if (cliOptions.hira) config.options.Hira = *cliOptions.hira;
  if (cliOptions.dblExt) config.options.DblExp = *cliOptions.dblExt;
  config.dryRun = cliOptions.dryRun;
  config.force = cliOptions.force;
  config.recursive = cliOptions.recursive;
  config.json = cliOptions.json;
  config.quiet = cliOptions.quiet;
  config.verbose = cliOptions.verbose;
  config.jobs = cliOptions.jobs;
  config.pathArgs = std::move(cliOptions.pathArgs);
  config.argument = std::move(argument);
  config.filesFrom = std::move(cliOptions.filesFrom);
  config.listSeparator = cliOptions.nulSeparated ? '\0' : '\n';
  return config;
}

}  // namespace cli
