// SPDX-License-Identifier: GPL-3.0-or-later
// Everything one run of the program holds: the store, the Options, the three run lists and the run flags.
#pragma once

#include "core/Options.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/SettingsStore.h"
#include "core/TargetList.h"
#include "core/journal/JournalRecovery.h"
#include "core/journal/NextJournal.h"

#include <string>

namespace platform {
class SettingsBackend;
}

namespace core {

class UserInterface;

class Session {
public:
  Session(UserInterface& ui, platform::SettingsBackend& settings);

  UserInterface& ui;
  SettingsStore store;
  Options options;
  TargetList targets;
  RunLog log;
  RenamedList renamed;

  std::u16string argumentText;  // the program's argument text (everything after its name)
  bool gblnAutoRun = false;     // true during the silent run: panes do no window work and save nothing
  bool blnCancel = false;       // the interactive run was asked to stop
  RecoveryReport recovered;     // what the replay at start-up put back, for the run log
  NextJournal nextJournal;      // the window's next run's, made ahead
};

}  // namespace core
