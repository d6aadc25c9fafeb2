// SPDX-License-Identifier: GPL-3.0-or-later
// morvane2-cli: the headless program; renames the files named on its command line or in a list file.
#include "app/cli/CliMain.h"

#include "app/cli/CliConfig.h"
#include "app/cli/CliJournal.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliRun.h"
#include "app/cli/CliTexts.h"
#include "app/cli/ExitCode.h"
#include "core/Options.h"
#include "core/SettingsStore.h"
#include "core/Version.h"
#include "core/res/Language.h"
#include "platform/Console.h"
#include "platform/Locale.h"
#include "platform/Process.h"
#include "platform/SettingsBackend.h"
#include "platform/StopSignal.h"
#include "platform/SysError.h"
#include "platform/Text.h"

#include <string>
#include <utility>

namespace {

// Text that is all the program prints (help, version): a failed write or close is a failure of the program.
int PrintText(const std::string& text) {
  int error = platform::WriteOutChecked(platform::TextFromUtf8(text));
  if (error == 0) error = platform::CloseOut();
  if (error == 0) return static_cast<int>(cli::ExitCode::AllRenamed);
  platform::WriteErr(u"morvane2-cli: " + cli::Text(cli::CliText::WriteError) + u": " + platform::ErrorText(error) +
                     u"\n");
  return static_cast<int>(cli::ExitCode::SomeNotRenamed);
}

}  // namespace

namespace cli {

int CliMain(const platform::ArgumentList& args) {
  // Before any file is opened: a stream the program was started without must not lend its number to one.
  platform::ReserveStandardStreams();
  // The language of every text, from the user's locale, before the first is written.
  const core::LanguageChoice language = core::ChooseLanguage(platform::UserLocaleName());
  core::SetTextLanguage(language.texts);
  cli::SetCliLanguage(language.cli);
  cli::CliOptions cliOptions;
  std::string error;
  const auto argument = [&args](std::size_t index) { return args.At(index); };
  if (!cli::ParseCliOptions(cli::ArgumentSource{args.Count(), argument}, cliOptions, error)) {
    platform::WriteErr(u"morvane2-cli: " + platform::TextFromUtf8(error) + u"\n");
    return static_cast<int>(cli::ExitCode::UsageError);
  }
  if (cliOptions.help) return PrintText(cli::HelpText());
  if (cliOptions.version) {
    return PrintText(std::string("morvane2-cli ") + core::kVersionText + "\n" + core::kLicenceNotice);
  }

  // From here on a signal stops a run between two files instead of in the middle of one, and a reader that goes
  // away (`--undo | head -1`) makes a write fail instead of ending the process with files still to put back.
  platform::InstallStopHandlers();
  // Every start first puts back what an interrupted run left behind.
  const cli::ExitCode recovered = cli::RecoverAtStart();
  switch (cliOptions.action) {
    case cli::CliAction::Recover: return static_cast<int>(recovered);
    case cli::CliAction::Undo: return static_cast<int>(cli::UndoLastRun());
    case cli::CliAction::History: return static_cast<int>(cli::ShowHistory());
    case cli::CliAction::Rename: break;
  }

  // The settings are only read: the store is never flushed, so nothing of the user's settings changes.
  core::Options stored = core::DefaultOptions();
  if (auto backend = platform::OpenUserSettings()) {
    stored = core::Options{};
    core::SettingsStore store(*backend);
    core::OptionLoad(store, stored);
  }
  return static_cast<int>(cli::RunCli(cli::MakeCliConfig(std::move(cliOptions), stored, argument)));
}

}  // namespace cli
