// The floor for the whole-process benchmark: lower-cases each named file with the two renames and nothing else.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

// The same never-replacing rename the real program asks the kernel for.
bool Rename(const std::string& from, const std::string& to) {
  return syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string lower = path;
    for (std::size_t k = nameStart; k < lower.size(); ++k) {
      if (lower[k] >= 'A' && lower[k] <= 'Z') lower[k] = static_cast<char>(lower[k] - 'A' + 'a');
    }
    if (lower == path) continue;
    const std::string temporary = path + ".tmp";
    if (!Rename(path, temporary)) {
      ++failures;
      continue;
    }
    if (!Rename(temporary, lower)) {
      ++failures;
      Rename(temporary, path);
    }
  }
  if (failures > 0) std::fprintf(stderr, "minimal_rename: %d files not renamed\n", failures);
  return failures > 0 ? 1 : 0;
}
