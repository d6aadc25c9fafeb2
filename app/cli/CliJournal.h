// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's side of morvane2-cli: the replay at every start, --recover, --undo and --history.
#pragma once

#include "app/cli/ExitCode.h"

namespace cli {

// Puts back what interrupted runs left behind, one line per file on standard error; AllRenamed when nothing
// was left alone.
ExitCode RecoverAtStart();

// Takes back the most recent run not yet undone: each file put back on standard output, each skipped on
// standard error; AllRenamed when every file went back.
ExitCode UndoLastRun();

// One line per kept run, newest first: time, conversion, files renamed, undone or not.
ExitCode ShowHistory();

}  // namespace cli
