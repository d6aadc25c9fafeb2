// SPDX-License-Identifier: GPL-3.0-or-later
// The program's text output: standard output and standard error, written so that Japanese shows correctly.
#pragma once

#include <string>

namespace platform {

// Writes the text as it stands (no line end is added, none is translated). Windows: WriteConsoleW when the
// stream is a console, UTF-8 bytes otherwise (a pipe or a file); POSIX: UTF-8 bytes. True when all of it was
// written. Text written here and through the C or C++ library's streams may interleave out of order.
bool WriteOut(const std::u16string& text);
bool WriteErr(const std::u16string& text);

// As WriteOut and WriteErr, with the reason: 0 when all of it was written, else the system's error code (POSIX
// errno: EPIPE once the reader has gone, ENOSPC on a full disk; Windows: GetLastError).
int WriteOutChecked(const std::u16string& text);
int WriteErrChecked(const std::u16string& text);

// Closes standard output, so that a failure the system reports only at the close is seen too; 0 or the error.
// Nothing may be written to standard output afterwards.
int CloseOut();

// POSIX: a standard stream that the process was started without is taken by a placeholder that refuses every
// read and write, so that no file opened later gets its number and receives the run log. Windows: nothing.
void ReserveStandardStreams();

// True when standard output (or standard error) is a terminal or console a person is watching.
bool StdoutIsTerminal();
bool StderrIsTerminal();
// True when standard input is a terminal or console, so that names are not to be read from it.
bool StdinIsTerminal();

}  // namespace platform
