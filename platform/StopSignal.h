// SPDX-License-Identifier: GPL-3.0-or-later
// The requests to stop a run from outside (a signal, Ctrl+C), noted so that a run stops between two files.
#pragma once

namespace platform {

// From now on a request to stop no longer ends the process; it is only noted for StopSignal. POSIX: SIGINT,
// SIGTERM and SIGHUP are caught and SIGPIPE is ignored, so that a write to a closed pipe fails with EPIPE and
// the writer decides. Windows: Ctrl+C and Ctrl+Break in the console, and its closing, a logoff or a shutdown.
void InstallStopHandlers();

// 0 while no request came; else the signal number of the first one (Windows: SIGINT for Ctrl+C, SIGBREAK for
// Ctrl+Break), which a program ending because of it adds to 128 for its exit status.
int StopSignal();

// The run tells that a file's steps are done, after each file and once more as it ends. Windows: a console
// closing, a logoff or a shutdown, after which the process ends whatever it is doing, waits for this (a few
// seconds at most), so that no file is left halfway; the stop is noted as SIGTERM. POSIX: nothing.
void NoteFileDone();

// A thread that renames files beside others (a worker of a parallel run), for as long as this lives. Windows: a
// console closing waits for every such worker to end, which each does at the end of its file in hand once the
// stop is noted, rather than for the first file done on any of them; the last to end counts as a file done.
// POSIX: nothing.
class FileWorker {
public:
  FileWorker();
  ~FileWorker();
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;
};

}  // namespace platform
