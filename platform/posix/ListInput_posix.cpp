// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a list of paths as its bytes arrive: read(2) and poll(2) on its descriptor.
#include "platform/ListInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::size_t ReadListBytes(std::FILE* list, char* buffer, std::size_t size, int& error) {
  error = 0;
  const ssize_t got = read(fileno(list), buffer, size);
  if (got < 0) {
    error = errno;
    return 0;
  }
  return static_cast<std::size_t>(got);
}

bool ListBytesReady(std::FILE* list) {
  pollfd ready{fileno(list), POLLIN, 0};
  // A failed poll says nothing: the read after it tells.
  return poll(&ready, 1, 0) != 0;
}

}  // namespace platform
