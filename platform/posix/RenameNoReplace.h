// Renaming that never replaces another file, with the fallbacks for file systems that refuse RENAME_NOREPLACE.
#pragma once

#include "platform/FileSystem.h"

#include <string>

namespace platform::posix {

// The ways of moving a file to a free name, tried in this order; each later one serves where the file system
// refuses the one before. Tests start at a later one to prove it on a file system that would not need it.
enum class RenameStrategy {
  NoReplaceFlag,      // renameat2 with RENAME_NOREPLACE (macOS: renamex_np with RENAME_EXCL): atomic
  HardLink,           // link to the new name, then unlink the old one: atomic, needs hard links
  ReserveThenRename,  // create the target empty with O_EXCL, then rename onto that placeholder: the last resort
};

// Renames from to to without replacing another file: EEXIST when the target is another file or a folder, ENOENT
// for an empty target or a missing source. A target that is the same directory entry as the source (a case-only
// change on a case-insensitive file system) is renamed; where the file system takes that for a no-op, the
// change goes through a free temporary name.
SysResult RenameNoReplaceNative(const std::string& from, const std::string& to,
                                RenameStrategy first = RenameStrategy::NoReplaceFlag);

}  // namespace platform::posix
