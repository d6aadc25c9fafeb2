// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the drives a path lies on: the drive letter on Windows, the longest mount point on POSIX.
#pragma once

#include "names/PathStyle.h"

#include <string>
#include <vector>

namespace names {

// The drive among `roots` that holds the path: in the Windows style the drive letter (any case), in the POSIX
// style the longest root that is the path or one of its leading folders. Empty when none holds it.
std::u16string DriveOfPath(const std::u16string& path, const std::vector<std::u16string>& roots,
                           PathStyle style = NativeStyle);

}  // namespace names
