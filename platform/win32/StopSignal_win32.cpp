// SPDX-License-Identifier: GPL-3.0-or-later
// Stop requests on Windows: Ctrl+C and Ctrl+Break noted in a flag; a console closing, a logoff or a shutdown also
// wait a few seconds for the file in hand.
#include "platform/StopSignal.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace platform {

namespace {

// The console calls the handler on a thread of its own, so the flag is atomic.
std::atomic<int> g_stopSignal{0};
// Set by the run after each file and as it ends; the handler waits on it.
HANDLE g_fileDone = nullptr;
// The workers of a parallel run at work: while there are any, a file done on one of them leaves the others' files
// in hand unfinished.
std::atomic<int> g_workers{0};
// Windows ends the process five seconds after a close event, whatever the handler does.
constexpr DWORD kFileWaitMs = 4000;

void Note(int signal) {
  int none = 0;
  g_stopSignal.compare_exchange_strong(none, signal);
}

BOOL WINAPI NoteStop(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    Note(event == CTRL_C_EVENT ? SIGINT : SIGBREAK);
    return TRUE;
  }
  if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) return FALSE;
  // The process ends once this returns: noted first, so that the run takes no other file, then the file in hand
  // is let finish its steps (a set before the note came may be an earlier file's, so it is dropped).
  Note(SIGTERM);
  if (g_fileDone) {
    ResetEvent(g_fileDone);
    WaitForSingleObject(g_fileDone, kFileWaitMs);
  }
  return TRUE;
}

}  // namespace

void InstallStopHandlers() {
  if (!g_fileDone) g_fileDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(NoteStop, TRUE);
}

int StopSignal() { return g_stopSignal.load(); }

void NoteFileDone() {
  if (g_fileDone && g_workers.load() == 0) SetEvent(g_fileDone);
}

FileWorker::FileWorker() { ++g_workers; }

FileWorker::~FileWorker() {
  if (--g_workers == 0 && g_fileDone) SetEvent(g_fileDone);
}

}  // namespace platform
