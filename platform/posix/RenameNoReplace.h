// SPDX-License-Identifier: GPL-3.0-or-later
// Renaming that never replaces another file, with the fallbacks for file systems that refuse RENAME_NOREPLACE.
#pragma once

#include "platform/FileSystem.h"

#include <functional>
#include <string>
#include <utility>

namespace platform::posix {

// The ways of moving a file to a free name, tried in this order; each later one serves where the file system
// refuses the one before. Tests start at a later one to prove it on a file system that would not need it.
enum class RenameStrategy {
  NoReplaceFlag,      // renameat2 with RENAME_NOREPLACE (macOS: renamex_np with RENAME_EXCL): atomic
  HardLink,           // link to the new name, then unlink the old one: atomic, needs hard links
  ReserveThenRename,  // create the target empty with O_EXCL, then rename onto that placeholder: the last resort
};

// Renames from to to without replacing anything: EEXIST when the target exists, also where it is the source's
// own entry under another spelling (a case-only change on a case-insensitive file system); ENOENT for an empty
// target or a missing source.
SysResult RenameNoReplaceNative(const std::string& from, const std::string& to,
                                RenameStrategy first = RenameStrategy::NoReplaceFlag);

// The system calls of the link fallback. Tests put others in their place to make an unlink fail, or to kill the
// process between the link and the unlink; nullptr gives back the system's own.
struct LinkCalls {
  int (*link)(const char* from, const char* to);
  int (*unlink)(const char* path);
};
void SetLinkCalls(const LinkCalls* calls);

// The same for two names of one folder held open: RENAME_NOREPLACE relative to it, which walks no path; where the
// file system refuses the flag, the ways after it through the full paths.
SysResult RenameNoReplaceInFolder(int folder, const std::string& fromName, const std::string& toName,
                                  const std::string& from, const std::string& to);
// The same where the full paths are made only when the flag's rename does not settle it (`paths` gives them).
SysResult RenameNoReplaceInFolder(int folder, const std::string& fromName, const std::string& toName,
                                  const std::function<std::pair<std::string, std::string>()>& paths);

// True when both paths exist and reach one directory entry of one folder (the same name, or a spelling that a
// case-insensitive folder takes for the entry's own); two hard links are two entries.
bool SameEntryNative(const std::string& from, const std::string& to);

}  // namespace platform::posix
