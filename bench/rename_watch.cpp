// SPDX-License-Identifier: GPL-3.0-or-later
// Times renames by the folder's own events: waits for COUNT names moved into FOLDER that end with SUFFIX and
// prints the wall clock of the last one (ns since the epoch). Reading events takes no lock of the folder, so the
// watching does not slow the renames it times, as listing the folder again and again would.
// Usage: rename_watch FOLDER COUNT SUFFIX [TIMEOUT_S]   ("ready" on standard error once the watch is set)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool EndsWith(const char* name, const std::string& suffix) {
  const std::size_t length = std::strlen(name);
  return length >= suffix.size() && std::memcmp(name + length - suffix.size(), suffix.data(), suffix.size()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: rename_watch FOLDER COUNT SUFFIX [TIMEOUT_S]\n");
    return 2;
  }
  const long count = std::strtol(argv[2], nullptr, 10);
  const std::string suffix = argv[3];
  const int timeoutMs = (argc > 4 ? std::atoi(argv[4]) : 600) * 1000;
  const int fd = inotify_init1(IN_CLOEXEC);
  if (fd < 0 || inotify_add_watch(fd, argv[1], IN_MOVED_TO) < 0) {
    std::perror("rename_watch");
    return 1;
  }
  std::fprintf(stderr, "ready\n");
  // A large buffer: a burst of renames must not overflow the queue between two reads.
  alignas(inotify_event) static char buffer[1 << 20];
  long seen = 0;
  long long first = 0, last = 0;
  while (seen < count) {
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, timeoutMs);
    if (ready == 0) {
      std::fprintf(stderr, "rename_watch: %ld of %ld renames seen before the time ran out\n", seen, count);
      return 1;
    }
    if (ready < 0) {
      if (errno == EINTR) continue;
      std::perror("rename_watch");
      return 1;
    }
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      std::perror("rename_watch");
      return 1;
    }
    const long long now = NowNs();
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_Q_OVERFLOW) {
        std::fprintf(stderr, "rename_watch: the event queue overflowed\n");
        return 1;
      }
      if (event->len > 0 && EndsWith(event->name, suffix)) {
        if (seen == 0) first = now;
        ++seen;
        last = now;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  std::printf("%lld %lld\n", last, first);
  return 0;
}
