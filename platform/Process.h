// What the process was started with and where it lives.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The argument text after the program's name. Windows: the raw command line (GetCommandLineW) after the first
// token. POSIX: the arguments joined with single blanks, an argument holding a blank wrapped in double quotes
// so that the command-line split keeps it one path.
std::u16string ArgumentText(int argc, char** argv);

// The arguments after the program's name, one text each. Windows: split from the wide command line by the
// system's own rules (CommandLineToArgvW), since the C runtime's argv loses what the ANSI code page cannot hold;
// POSIX: argv's bytes, losslessly (bytes that are not UTF-8 survive).
std::vector<std::u16string> Arguments(int argc, char** argv);

// The folder of the program's own file, without a separator at its end.
std::u16string ProgramDir();

}  // namespace platform
