// SPDX-License-Identifier: GPL-3.0-or-later
// The named pipe through which, on Windows, a second start hands its paths to the window already open.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// \\.\pipe\morvane2-handover-<the user's SID>-<the session>: one per user and logon session, so that a start
// never hands its files to a window on another desktop. Empty when the user's SID cannot be read.
std::u16string HandOverPipeName();

// Sends the paths as one hand-over message and waits, at most waitMs for each step, for the answer; true when the
// window took them. False when no window listens there, or the pipe is not owned by this user.
bool SendHandOver(const std::u16string& pipe, const std::vector<std::u16string>& paths, int waitMs);

// The open window's end of the pipe. A thread of its own waits for each start, reads its message, answers it
// and passes the paths to the receiver, on that thread, one start after the other.
class HandOverPipe {
public:
  using Receiver = std::function<void(std::vector<std::u16string> paths)>;
  HandOverPipe();
  // Stops the thread and closes the pipe; the receiver is not called after this returns.
  ~HandOverPipe();
  HandOverPipe(const HandOverPipe&) = delete;
  HandOverPipe& operator=(const HandOverPipe&) = delete;

  // Makes the pipe, open to this user alone, and starts listening. 0, or the system's error code: another window
  // (or anyone else) holds the name already, or the pipe or thread could not be made. Listens once only.
  int Listen(const std::u16string& pipe, Receiver receiver, int waitMs);

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
