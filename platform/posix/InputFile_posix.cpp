// SPDX-License-Identifier: GPL-3.0-or-later
// Opening an input file on POSIX: the name's native bytes, a folder refused.
#include "platform/InputFile.h"

#include "platform/Text.h"

#include <sys/stat.h>
#include <cerrno>

namespace platform {

InputFile OpenInputFile(const std::u16string& path) {
  InputFile opened;
  opened.file = std::fopen(NativeFromText(path).c_str(), "rb");
  if (!opened.file) {
    opened.error = errno;
    return opened;
  }
  struct stat info = {};
  if (fstat(fileno(opened.file), &info) != 0 || S_ISDIR(info.st_mode)) {
    opened.error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    std::fclose(opened.file);
    opened.file = nullptr;
  }
  return opened;
}

std::FILE* StandardInputAsBytes() { return stdin; }

}  // namespace platform
