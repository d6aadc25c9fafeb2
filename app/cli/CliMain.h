// SPDX-License-Identifier: GPL-3.0-or-later
// The whole of morvane2-cli behind its main(): the program, and a test build of it, call this.
#pragma once

#include "platform/Process.h"

namespace cli {

// Parses the arguments, replays what an interrupted run left, and runs the action asked for; the exit status.
int CliMain(const platform::ArgumentList& args);

}  // namespace cli
