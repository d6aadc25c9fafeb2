// SPDX-License-Identifier: GPL-3.0-or-later
// How a folder compares names: whether its file system ignores letter case, and the spelling it stores.
#pragma once

#include <sys/stat.h>
#include <chrono>
#include <string>

namespace platform::posix {

// Folder and last component of a native path: "/a/b" gives "/a" and "b", "/b" gives "/" and "b", "b" gives "."
// and "b"; separators at the end are ignored, and "/" gives "/" and an empty name.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts SplitPath(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);

// Tells whether any mount or unmount happened since it was last asked (the first time: since it was made), for
// what is kept per folder or per device.
class MountTableWatch {
public:
  MountTableWatch() = default;
  ~MountTableWatch();
  MountTableWatch(const MountTableWatch&) = delete;
  MountTableWatch& operator=(const MountTableWatch&) = delete;
  bool Changed();

private:
  static constexpr std::chrono::milliseconds kPollEvery{1};
  int m_table = -1;
  bool m_polled = false;
  std::chrono::steady_clock::time_point m_polledAt;
};

// How a folder compares names: whether it tells letter case apart.
enum class FolderCase {
  TellsApart,  // README.TXT and readme.txt are two entries (ext4, tmpfs, ntfs-3g's POSIX names)
  Ignores,     // one spelling finds the other's entry (FAT, exFAT, SMB, casefold folders)
  Unknown,     // cannot be decided (the folder unreadable, no name with a letter in it to look up)
};

// The one decision per folder: from the file system's type and, on the kinds that have it, the folder's casefold
// flag; on a FUSE driver whose type does not say (fuseblk carries exFAT and NTFS alike), one listing of the folder
// and one lookup of a listed name in other letters. It never creates anything in the folder.
FolderCase FolderCaseOf(const std::string& folder);

// FolderCaseOf, kept per folder until the mount table changes, so that a run asks once per folder, not once per
// file.
FolderCase CachedFolderCase(const std::string& folder);

// True unless the folder is known to tell case apart: where this is true, the stored spelling of a name found
// may differ from the name asked for.
bool FolderIgnoresCase(const std::string& folder);

// True when the folder's file system measures a name in UTF-16 units, not in bytes: NTFS (ntfs3), exFAT, FAT long
// names, SMB mounts, and their drivers through FUSE (fuseblk, the FUSE FAT and NTFS drivers). Decided from the
// file system's type alone.
bool FolderCountsUtf16Units(const std::string& folder);

// True when two names are equal but for letter case (ASCII and the simple Unicode case mapping).
bool NamesFoldEqual(const std::string& a, const std::string& b);
// The name with its letters in one case, as NamesFoldEqual compares them.
std::u16string FoldedName(const std::string& name);

// Which of two names the folder lists in exactly that spelling; complete is false when the folder could not be
// read to its end (no read permission, an error while reading), and then the two say nothing.
struct Listed {
  bool complete = false;
  bool first = false;
  bool second = false;
};
Listed FolderLists(const std::string& folder, const std::string& first, const std::string& second);

}  // namespace platform::posix
