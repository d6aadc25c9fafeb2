// SPDX-License-Identifier: GPL-3.0-or-later
// Text output on POSIX: UTF-8 bytes to the two standard streams.
#include "platform/Console.h"

#include "platform/StopSignal.h"
#include "platform/Text.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace platform {

namespace {

int WriteTo(int fd, const std::u16string& text) {
  const std::string bytes = Utf8FromText(text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    // A stop asked for while the write waits (a reader that never reads) gives the write up: the output fails
    // and the run ends as stopped, where retrying would wait for ever.
    if (written < 0 && errno == EINTR && StopSignal() == 0) continue;
    if (written < 0) return errno;
    // A write that takes nothing and reports nothing would otherwise loop for ever.
    if (written == 0) return EIO;
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

int WriteOutChecked(const std::u16string& text) { return WriteTo(STDOUT_FILENO, text); }
int WriteErrChecked(const std::u16string& text) { return WriteTo(STDERR_FILENO, text); }
bool WriteOut(const std::u16string& text) { return WriteOutChecked(text) == 0; }
bool WriteErr(const std::u16string& text) { return WriteErrChecked(text) == 0; }

int CloseOut() {
  // Linux releases the descriptor even when close is interrupted, so EINTR is no failure of the output.
  if (close(STDOUT_FILENO) != 0 && errno != EINTR) return errno;
  return 0;
}

void ReserveStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the missing stream's; opened against its direction, every use of it fails.
    const int placeholder = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (placeholder != fd && placeholder >= 0) close(placeholder);
  }
}

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

}  // namespace platform
