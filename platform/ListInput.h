// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a list of paths as its bytes arrive, so that a name from a slow pipe is taken as soon as its line ends.
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// Reads the bytes the list has ready, `size` at most, straight from its descriptor (the list's stdio buffer is
// never used); waits only while none are there. 0 at the end of the list, or on a failure with `error` set (the
// system's error; POSIX EINTR: a signal came while it waited).
std::size_t ReadListBytes(std::FILE* list, char* buffer, std::size_t size, int& error);

// True when the next read of the list will not wait: a file, a pipe with bytes in it or closed at its end.
bool ListBytesReady(std::FILE* list);

}  // namespace platform
