// Text output on POSIX: UTF-8 bytes to the two standard streams.
#include "platform/Console.h"

#include "platform/Text.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

namespace {

bool WriteTo(int fd, const std::u16string& text) {
  const std::string bytes = Utf8FromText(text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool WriteOut(const std::u16string& text) { return WriteTo(STDOUT_FILENO, text); }
bool WriteErr(const std::u16string& text) { return WriteTo(STDERR_FILENO, text); }
bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
