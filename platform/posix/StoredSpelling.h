// SPDX-License-Identifier: GPL-3.0-or-later
// The spelling a folder that ignores letter case stores for an entry, from one listing kept per folder.
#pragma once

#include <sys/stat.h>
#include <optional>
#include <string>

namespace platform::posix {

// The spelling the folder stores for the entry that a lookup of `name` found (`entry` is its lstat): the exact
// name when the folder lists it, else the listed name equal to it but for letter case, else the listed name with
// the same inode (a short alias on the FAT driver); the name itself when the folder cannot be read. Nothing when
// the folder lists no such entry: the kernel keeps a FUSE driver's answer to a lookup for a second or so, so a
// spelling under which the file was found before it was renamed (by a process killed since, say) still finds it.
// The folder's listing is kept for two seconds while the folder's modification and change times stay as they
// were, so that the files of one folder looked up one after another cost a listing now and then, not one each.
std::optional<std::string> StoredSpelling(const std::string& folder, const std::string& name, const struct stat& entry);

// A rename of this process that succeeded: the kept listing takes the new name in place of the old, so that a
// run which renames each file it has looked up keeps its one listing.
void NoteRenamed(const std::string& from, const std::string& to);
// False while no listing is kept (every folder so far told case apart): a rename then has nothing to note.
bool SpellingsKept();

}  // namespace platform::posix
