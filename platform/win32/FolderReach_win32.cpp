// SPDX-License-Identifier: GPL-3.0-or-later
// How a folder is reached, on Windows: not told, so a run takes its folders one after another there.
#include "platform/FolderReach.h"

namespace platform {

// Junctions, mount points and symbolic links of any component would each have to be asked for: until they are,
// no folder is taken for one reached without them.
std::optional<FileId> FolderWithoutLinks(const std::u16string& folder) {
  (void)folder;
  return std::nullopt;
}

bool FolderIsFar(const std::u16string& folder) {
  (void)folder;
  return false;
}

}  // namespace platform
