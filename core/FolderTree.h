// SPDX-License-Identifier: GPL-3.0-or-later
// Every name under a folder, in the order a repair renames them: deepest first, the folder's own name last.
#pragma once

#include <string>
#include <vector>

namespace core {

struct FolderTree {
  // Each folder's entries (in name order) before the folder itself; the given folder last. Symbolic links and
  // (Windows) junctions are entries but are never entered, and neither is a folder on another mount.
  std::vector<std::u16string> paths;
  std::vector<std::u16string> unreadable;  // folders whose entries could not be listed (their own name is in paths)
};

// The tree of a folder; an empty tree when the path is no folder.
FolderTree TreeDeepestFirst(const std::u16string& folder);

}  // namespace core
