// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file the program reads from (a list of paths) by its name, and standard input as such a file.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

struct InputFile {
  std::FILE* file = nullptr;  // open for reading in binary mode; the caller closes it
  int error = 0;              // when file is null: the system's reason (errno on POSIX, GetLastError on Windows)
};

// Opens a file for reading by its UTF-16 name. A folder is refused (EISDIR; Windows: ERROR_DIRECTORY), though
// the system would let it be opened, since reading it would only fail later.
InputFile OpenInputFile(const std::u16string& path);

// Standard input as a list is read: in binary mode, as the files are (Windows would read it as text, joining a
// CR LF pair inside UTF-16 units and taking a byte 0x1A, as in the UTF-16 of 戚, for the end of the list).
std::FILE* StandardInputAsBytes();

}  // namespace platform
