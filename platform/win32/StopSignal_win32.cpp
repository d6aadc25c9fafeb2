// Stop requests on Windows: Ctrl+C and Ctrl+Break in the console, noted in a flag.
#include "platform/StopSignal.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace platform {

namespace {

// The console calls the handler on a thread of its own, so the flag is atomic.
std::atomic<int> g_stopSignal{0};

BOOL WINAPI NoteStop(DWORD event) {
  int signal = 0;
  if (event == CTRL_C_EVENT) signal = SIGINT;
  if (event == CTRL_BREAK_EVENT) signal = SIGBREAK;
  if (signal == 0) return FALSE;  // closing the console or logging off: the default ends the process
  int none = 0;
  g_stopSignal.compare_exchange_strong(none, signal);
  return TRUE;
}

}  // namespace

void InstallStopHandlers() { SetConsoleCtrlHandler(NoteStop, TRUE); }

int StopSignal() { return g_stopSignal.load(); }

}  // namespace platform
