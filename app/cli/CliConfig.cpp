// What the core needs for one run of morvane2-cli, made from the parsed options and the stored Options.
#include "app/cli/CliConfig.h"

#include "core/ConvMode.h"

#include <utility>

namespace cli {

CliConfig MakeCliConfig(CliOptions cliOptions, const core::Options& stored,
                        std::function<std::u16string(std::size_t)> argument) {
  CliConfig config;
  config.options = stored;
  // The Shift_JIS repair is asked for by name only, never by the silent run's setting.
  const bool storedIsRepair = stored.AutoExe == static_cast<std::int16_t>(core::ConvMode::SjisRepair);
  config.mode = cliOptions.mode.value_or(storedIsRepair ? std::int16_t{-1} : stored.AutoExe);
  if (cliOptions.hira) config.options.Hira = *cliOptions.hira;
  if (cliOptions.dblExt) config.options.DblExp = *cliOptions.dblExt;
  config.dryRun = cliOptions.dryRun;
  config.json = cliOptions.json;
  config.quiet = cliOptions.quiet;
  config.verbose = cliOptions.verbose;
  config.pathArgs = std::move(cliOptions.pathArgs);
  config.argument = std::move(argument);
  config.filesFrom = std::move(cliOptions.filesFrom);
  config.listSeparator = cliOptions.nulSeparated ? '\0' : '\n';
  return config;
}

}  // namespace cli
