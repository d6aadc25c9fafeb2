// SPDX-License-Identifier: GPL-3.0-or-later
// The folder that a drive list and a folder list show together, as the folder pane and the default-folder dialog
// read and set it.
#pragma once

#include <string>

namespace kit {

class DriveList;
class FolderList;

// The folder shown, in its long, true-case form; empty when it cannot be read.
std::u16string ShownFolder(const FolderList& folders);

// Shows the folder in both lists; one that cannot be shown gives way to the current folder.
void ShowFolder(DriveList& drives, FolderList& folders, const std::u16string& path);

// The drive list changed drive: the folder list opens that drive's current folder.
void FollowDrive(DriveList& drives, FolderList& folders);

// The folder list moved: the drive list shows the drive it is on.
void FollowFolder(DriveList& drives, const FolderList& folders);

}  // namespace kit
