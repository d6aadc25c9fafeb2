// SPDX-License-Identifier: GPL-3.0-or-later
// One spelling per file before a path enters a list: "." and ".." components and doubled separators resolved.
#pragma once

#include <string>

namespace platform {

// The absolute path without "." or ".." components or doubled separators; a relative path is taken against the
// current folder. POSIX: ".." is the parent of the real folder (symbolic links in the folders are followed only
// where a ".." steps out of them), and the last component is never resolved, since it may be a symbolic link
// to rename. Windows: GetFullPathNameW. A path that needs no resolving comes back as it is, without a system
// call; empty when a folder that ".." steps out of does not exist.
std::u16string ResolvedPath(const std::u16string& path);

}  // namespace platform
