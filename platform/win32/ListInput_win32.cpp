// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a list of paths as its bytes arrive: _read on its descriptor, PeekNamedPipe on a pipe.
#include "platform/ListInput.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

namespace platform {

std::size_t ReadListBytes(std::FILE* list, char* buffer, std::size_t size, int& error) {
  error = 0;
  // A pipe's read gives what is there; a closed pipe is the end of the list, not a failure.
  const int got = _read(_fileno(list), buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
  if (got < 0) {
    const DWORD last = GetLastError();
    error = last == ERROR_BROKEN_PIPE ? 0 : (last != 0 ? static_cast<int>(last) : ERROR_READ_FAULT);
    return 0;
  }
  return static_cast<std::size_t>(got);
}

bool ListBytesReady(std::FILE* list) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(list)));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_PIPE) return true;
  DWORD available = 0;
  // A pipe closed at the other end does not wait either.
  if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) return true;
  return available > 0;
}

}  // namespace platform
