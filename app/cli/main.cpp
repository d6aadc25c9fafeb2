// morvane2-cli: the headless program; renames the files named on its command line or in a list file.
#include "app/cli/CliConfig.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliRun.h"
#include "app/cli/ExitCode.h"
#include "core/Options.h"
#include "core/SettingsStore.h"
#include "core/Version.h"
#include "platform/SettingsBackend.h"
#include "platform/Text.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Run(std::vector<std::u16string> args) {
  cli::CliOptions cliOptions;
  std::string error;
  if (!cli::ParseCliOptions(args, cliOptions, error)) {
    std::fprintf(stderr, "morvane2-cli: %s\n", error.c_str());
    return static_cast<int>(cli::ExitCode::UsageError);
  }
  if (cliOptions.help) {
    std::fputs(cli::HelpText().c_str(), stdout);
    return static_cast<int>(cli::ExitCode::AllRenamed);
  }
  if (cliOptions.version) {
    std::printf("morvane2-cli %s\n", core::kVersionText);
    return static_cast<int>(cli::ExitCode::AllRenamed);
  }

  // The settings are only read: the store is never flushed, so nothing of the user's settings changes.
  core::Options stored = core::DefaultOptions();
  if (auto backend = platform::OpenUserSettings()) {
    stored = core::Options{};
    core::SettingsStore store(*backend);
    core::OptionLoad(store, stored);
  }
  return static_cast<int>(cli::RunCli(cli::MakeCliConfig(cliOptions, stored), stdout, stderr));
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  return Run(std::move(args));
}
#else
int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  // Lossless: bytes that are not UTF-8 survive, so such a file can still be named and renamed.
  for (int i = 1; i < argc; ++i) args.push_back(platform::TextFromNative(argv[i]));
  return Run(std::move(args));
}
#endif
