// SPDX-License-Identifier: GPL-3.0-or-later
// Opening an input file on Windows: the wide name, a folder refused; standard input in binary mode.
#include "platform/InputFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {

InputFile OpenInputFile(const std::u16string& path) {
  InputFile opened;
  const auto* wide = reinterpret_cast<const wchar_t*>(path.c_str());
  const DWORD attributes = GetFileAttributesW(wide);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    opened.error = ERROR_DIRECTORY;
    return opened;
  }
  SetLastError(0);
  opened.file = _wfopen(wide, L"rb");
  if (!opened.file) {
    // The C library opens through CreateFileW, whose reason stays the last error.
    opened.error = GetLastError() != 0 ? static_cast<int>(GetLastError()) : ERROR_OPEN_FAILED;
  }
  return opened;
}

std::FILE* StandardInputAsBytes() {
  // Fails only for a descriptor that is not open, which the reading then reports.
  (void)_setmode(_fileno(stdin), _O_BINARY);
  return stdin;
}

}  // namespace platform
