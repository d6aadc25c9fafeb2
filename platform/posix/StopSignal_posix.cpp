// SPDX-License-Identifier: GPL-3.0-or-later
// Stop requests on POSIX: SIGINT, SIGTERM and SIGHUP noted in a flag; SIGPIPE ignored; a waiting call woken.
#include "platform/StopSignal.h"

#include <unistd.h>
#include <atomic>
#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

// A lock-free atomic: noted by the handler on whichever thread the signal reached, asked by every thread.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Once a stop is noted, an alarm every second interrupts whatever call still waits (a write to a reader that
// never reads, the message telling that write's failure on the same pipe, a write begun just after the note),
// and the caller, seeing the stop, gives up instead of waiting for ever. Both handlers are async-signal-safe.
void WakeAgain(int) { alarm(1); }

void NoteStop(int signal) {
  int none = 0;
  g_stopSignal.compare_exchange_strong(none, signal);
  alarm(1);
}

}  // namespace

void InstallStopHandlers() {
  struct sigaction action = {};
  action.sa_handler = NoteStop;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read of a list from a terminal or a pipe that is waiting returns, so the stop is not held
  // up until the next path arrives. The readers retry EINTR themselves when no stop was asked for.
  action.sa_flags = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  struct sigaction wake = action;
  wake.sa_handler = WakeAgain;
  sigaction(SIGALRM, &wake, nullptr);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

int StopSignal() { return g_stopSignal.load(); }

// The signals wait for nothing: the process lives on after each of them until the run stops itself.
void NoteFileDone() {}

FileWorker::FileWorker() = default;
FileWorker::~FileWorker() = default;

}  // namespace platform
