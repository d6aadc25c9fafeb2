// SPDX-License-Identifier: GPL-3.0-or-later
// "." and ".." components and doubled separators of POSIX paths resolved against the real folders.
#include "platform/ResolvedPath.h"

#include "platform/Text.h"

#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

namespace {

// Scanned on the text itself, so that a path with nothing to resolve costs no conversion either.
bool NeedsResolving(std::u16string_view path) {
  if (path.empty() || path[0] != '/') return true;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    const std::u16string_view rest = path.substr(i + 1);
    if (rest.empty()) return i > 0;  // a trailing separator
    if (rest[0] == '/') return true;
    if (rest[0] == '.' && (rest.size() == 1 || rest[1] == '/')) return true;
    if (rest.size() >= 2 && rest[0] == '.' && rest[1] == '.' && (rest.size() == 2 || rest[2] == '/')) return true;
  }
  return false;
}

std::string CurrentFolder() {
  std::string buffer(PATH_MAX, '\0');
  if (!getcwd(buffer.data(), buffer.size())) return {};
  return buffer.c_str();
}

// The real folder that ".." of the folder names: the kernel's answer, through any symbolic link on the way.
// The root comes back as the empty text; nothing when the folder does not exist.
std::optional<std::string> ParentOf(const std::string& folder) {
  const std::string dotdot = folder + "/..";
  char* real = realpath(dotdot.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string result = real;
  std::free(real);
  if (result == "/") result.clear();
  return result;
}

}  // namespace

std::u16string ResolvedPath(const std::u16string& path) {
  if (path.empty()) return {};
  if (!NeedsResolving(path)) return path;
  std::string native = NativeFromText(path);
  if (native[0] != '/') {
    const std::string folder = CurrentFolder();
    if (folder.empty()) return {};
    native = folder + "/" + native;
  }
  // Built without its leading "/" while the root is the empty text, so that "/" + name needs no special case.
  std::string result;
  std::size_t start = 0;
  while (start < native.size()) {
    std::size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    const std::string_view piece(native.data() + start, end - start);
    if (piece == "..") {
      const std::optional<std::string> parent = ParentOf(result);
      if (!parent) return {};
      result = *parent;
    } else if (!piece.empty() && piece != ".") {
      result += '/';
      result += piece;
    }
    start = end + 1;
  }
  if (result.empty()) result = "/";
  return TextFromNative(result);
}

}  // namespace platform
