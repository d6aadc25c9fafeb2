// SPDX-License-Identifier: GPL-3.0-or-later
// How a folder is reached: whether its path is free of symbolic links, which folder it is, how far away it is.
#pragma once

#include "platform/FileSystem.h"

#include <optional>
#include <string>

namespace platform {

// The identity of the folder at an absolute path that no symbolic link (junction, mount trap) leads through;
// nothing where one does, where the folder is not there, or where the system cannot tell (then nothing is
// assumed of it). Two spellings of one folder give one identity.
std::optional<FileId> FolderWithoutLinks(const std::u16string& folder);

// True where each request to the folder's file system waits on something far off (FUSE, NFS, SMB), so that
// more requests at once pay.
bool FolderIsFar(const std::u16string& folder);

}  // namespace platform
