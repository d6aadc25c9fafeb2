// SPDX-License-Identifier: GPL-3.0-or-later
// How a folder compares names: whether its file system ignores letter case, and the spelling it stores.
#pragma once

#include <sys/stat.h>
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

// True when the folder's file system looks names up without regard to letter case: FAT, exFAT and SMB mounts,
// FAT-like file systems through FUSE, ext4, f2fs and tmpfs folders with the casefold flag, case-insensitive
// volumes on macOS. Decided from the file system's type and, on the kinds that have it, the folder's casefold
// flag; it never reads the folder, so a case-sensitive file system costs no scan.
bool FolderIgnoresCase(const std::string& folder);

// True when the folder's file system measures a name in UTF-16 units, not in bytes: NTFS (ntfs3), exFAT, FAT long
// names, SMB mounts, and their drivers through FUSE (fuseblk, the FUSE FAT and NTFS drivers). Decided from the
// file system's type alone.
bool FolderCountsUtf16Units(const std::string& folder);

// True when two names are equal but for letter case (ASCII and the simple Unicode case mapping).
bool NamesFoldEqual(const std::string& a, const std::string& b);

// The spelling the folder stores for the entry that a lookup of `name` found (`entry` is its lstat): the exact
// name when the folder lists it, else the listed name equal to it but for letter case, else the listed name with
// the same inode (a short alias on the FAT driver); the name itself when none is found.
std::string StoredSpelling(const std::string& folder, const std::string& name, const struct stat& entry);

// Which of two names the folder lists in exactly that spelling; complete is false when the folder could not be
// read to its end (no read permission, an error while reading), and then the two say nothing.
struct Listed {
  bool complete = false;
  bool first = false;
  bool second = false;
};
Listed FolderLists(const std::string& folder, const std::string& first, const std::string& second);

}  // namespace platform::posix
