// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the whole-process benchmark: one never-replacing rename per named file and nothing else.
// Usage: minimal_rename lower|zenkaku FILE...   (zenkaku: the ASCII of the name before its last dot, full-width)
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

std::string Lower(const std::string& path, std::size_t nameStart) {
  std::string lower = path;
  for (std::size_t k = nameStart; k < lower.size(); ++k) {
    if (lower[k] >= 'A' && lower[k] <= 'Z') lower[k] = static_cast<char>(lower[k] - 'A' + 'a');
  }
  return lower;
}

// U+FF01 to U+FF5E for '!' to '~', U+3000 for a blank; the extension stays.
std::string Zenkaku(const std::string& path, std::size_t nameStart) {
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) dot = path.size();
  std::string wide = path.substr(0, nameStart);
  for (std::size_t k = nameStart; k < dot; ++k) {
    const unsigned char c = static_cast<unsigned char>(path[k]);
    if (c == ' ') {
      wide += "\xE3\x80\x80";
    } else if (c > ' ' && c <= '~') {
      const unsigned code = 0xFF01 + (c - '!');
      wide += static_cast<char>(0xE0 | (code >> 12));
      wide += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      wide += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      wide += path[k];
    }
  }
  return wide + path.substr(dot);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "lower") != 0 && std::strcmp(argv[1], "zenkaku") != 0)) {
    std::fprintf(stderr, "usage: minimal_rename lower|zenkaku FILE...\n");
    return 2;
  }
  const bool zenkaku = std::strcmp(argv[1], "zenkaku") == 0;
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string target = zenkaku ? Zenkaku(path, nameStart) : Lower(path, nameStart);
    if (target != path && !Rename(path, target)) ++failures;
  }
  if (failures > 0) std::fprintf(stderr, "minimal_rename: %d files not renamed\n", failures);
  return failures > 0 ? 1 : 0;
}
