// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the drives a path lies on.
#include "names/DriveOfPath.h"

#include "names/FilePattern.h"

namespace names {

// Tests each root against the path and keeps the longest that holds it, the earlier one on equal
// length.
std::u16string DriveOfPath(const std::u16string& path, const std::vector<std::u16string>& roots, PathStyle style) {
  std::u16string best;
  for (const std::u16string& root : roots) {
    if (root.empty()) continue;
    bool holds = false;
    if (style == PathStyle::Windows) {
      holds = path.size() >= 2 && root.size() >= 2 && path[1] == u':' &&
              FoldCase(path.substr(0, 2)) == FoldCase(root.substr(0, 2));
    } else if (root == u"/") {
      // The general test below would want a second slash after this root and refuse "/home".
      holds = !path.empty() && path.front() == u'/';
    } else {
      // The slash test keeps "/mnt/a" from holding "/mnt/ab".
      holds = path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == u'/');
    }
    if (holds && root.size() > best.size()) best = root;
  }
  return best;
}

}  // namespace names
