// SPDX-License-Identifier: GPL-3.0-or-later
// The folder that a drive list and a folder list show together.
#include "kit/ShownFolder.h"

#include "core/FileNames.h"
#include "kit/DriveList.h"
#include "kit/FolderList.h"
#include "platform/FileSystem.h"

namespace kit {

std::u16string ShownFolder(const FolderList& folders) { return core::LongPathGet(folders.Path()); }

void ShowFolder(DriveList& drives, FolderList& folders, const std::u16string& path) {
  // A change of drive opens that drive's current folder at once; the folder list then goes on to the path.
  if (drives.SetDrive(path) && folders.SetPath(path)) return;
  const std::u16string current = platform::Fs().CurrentDir();
  drives.SetDrive(current);
  folders.SetPath(current);
}

void FollowDrive(DriveList& drives, FolderList& folders) {
  if (folders.SetPath(drives.CurrentFolder())) return;
  // A drive that cannot be opened now (no medium): back to the drive of the folder shown, opening nothing.
  drives.SetDrive(folders.Path(), false);
}

void FollowFolder(DriveList& drives, const FolderList& folders) {
  // The folder list can walk into another mounted volume; the drive list follows without opening anything.
  drives.SetDrive(folders.Path(), false);
}

}  // namespace kit
