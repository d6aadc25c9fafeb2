// SPDX-License-Identifier: GPL-3.0-or-later
// Holds back the signals that stop the process while a file is between two names.
#pragma once

namespace platform {

// While one lives, SIGINT, SIGTERM and SIGHUP are blocked for the calling thread (pthread_sigmask), and where their
// action is the default one a handler notes any that reach another thread; either way a stop arriving meanwhile
// takes effect when the guard ends, after the file has its old or its new name again. Guards nest: each gives back
// the mask and the actions it found. A no-op on Windows, where a console stop is a request the run notes.
class DeferStops {
public:
  DeferStops();
  ~DeferStops();
  DeferStops(const DeferStops&) = delete;
  DeferStops& operator=(const DeferStops&) = delete;

private:
  unsigned m_blockedBefore = 0;  // which of the three were blocked already, one bit each
  unsigned m_noting = 0;         // which of the three this guard gave its noting handler
  bool m_held = false;
};

}  // namespace platform
