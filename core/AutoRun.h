// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up decisions and the silent run.
#pragma once

#include <cstdint>
#include <functional>

namespace core {

class Session;

// Renames every target-list entry with the mode and closes the log with "全て終了しました".
void AllFileExe(Session& session, std::int16_t mode);

// The windowed program loads and unloads its five panes hidden around the silent run; the CLI passes nothing.
struct AutoRunHooks {
  std::function<void()> loadPanes;
  std::function<void()> unloadPanes;
  // A windowed start with paths: hands them to a window already open; true when it took them (the program
  // ends). Never called when automatic execution is on.
  std::function<bool()> handOver;
};

// The silent run; true when the target list held at least one entry and the batch ran (the program must end).
bool AutoRun(Session& session, const AutoRunHooks& hooks = {});

enum class StartUpResult {
  EndProgram,  // "/U" handled, or a silent run ran: no window, nothing saved
  Windowed,    // go on with the windowed start (gblnAutoRun is false)
};

// "/U" with its question, OptionLoad, and the silent run when Auto is on and the argument text is not empty.
StartUpResult StartUp(Session& session, const AutoRunHooks& hooks = {});

}  // namespace core
