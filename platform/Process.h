// SPDX-License-Identifier: GPL-3.0-or-later
// What the process was started with and where it lives.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The argument text after the program's name. Windows: the raw command line (GetCommandLineW) after the first
// token. POSIX: the arguments joined with single blanks, an argument holding a blank wrapped in double quotes
// so that the command-line split keeps it one path.
std::u16string ArgumentText(int argc, char** argv);

// The arguments after the program's name, each made the program's text only when it is read, so that a command
// line of any length is held once, by the system. Windows: split from the wide command line by the system's own
// rules (CommandLineToArgvW), since the C runtime's argv loses what the ANSI code page cannot hold; POSIX: argv's
// bytes, losslessly (bytes that are not UTF-8 survive).
class ArgumentList {
public:
  ArgumentList(int argc, char** argv);
  ~ArgumentList();
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;

  std::size_t Count() const { return m_count; }
  std::u16string At(std::size_t index) const;

private:
  std::size_t m_count = 0;
  char** m_argv = nullptr;  // POSIX: the first argument after the program's name
  void* m_wide = nullptr;   // Windows: the array CommandLineToArgvW made, freed with the list
};

// The folder of the program's own file, without a separator at its end.
std::u16string ProgramDir();

}  // namespace platform
