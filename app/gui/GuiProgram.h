// SPDX-License-Identifier: GPL-3.0-or-later
// The windowed program from start to exit, shared by morvane2 and the test build that reads its lists at exit.
#pragma once

#include <functional>

namespace core {
class Session;
}

namespace gui {

// Called once the event loop has ended, with the session as it stands then.
using ExitHook = std::function<void(const core::Session& session)>;

// The whole program: the silent run or the window, then the event loop; the exit status.
int RunProgram(int argc, char** argv, const ExitHook& atExit = {});

}  // namespace gui
