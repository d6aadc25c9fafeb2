// The program's text output: standard output and standard error, written so that Japanese shows correctly.
#pragma once

#include <string>

namespace platform {

// Writes the text as it stands (no line end is added, none is translated). Windows: WriteConsoleW when the
// stream is a console, UTF-8 bytes otherwise (a pipe or a file); POSIX: UTF-8 bytes. True when all of it was
// written. Text written here and through the C or C++ library's streams may interleave out of order.
bool WriteOut(const std::u16string& text);
bool WriteErr(const std::u16string& text);

// True when standard output (or standard error) is a terminal or console a person is watching.
bool StdoutIsTerminal();
bool StderrIsTerminal();

}  // namespace platform
