// Stop requests on POSIX: SIGINT, SIGTERM and SIGHUP noted in a flag; SIGPIPE ignored.
#include "platform/StopSignal.h"

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void NoteStop(int signal) {
  if (g_stopSignal == 0) g_stopSignal = signal;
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
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

int StopSignal() { return g_stopSignal; }

}  // namespace platform
