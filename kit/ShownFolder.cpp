// The folder that a drive list and a folder list show together.
#include "kit/ShownFolder.h"

#include "core/FileNames.h"
#include "platform/FileSystem.h"
#include "kit/DriveList.h"
#include "kit/FolderList.h"

namespace kit {

std::u16string ShownFolder(const FolderList& folders) {
  try {
    return core::LongPathGet(folders.Path());
  } catch (...) {
    return {};
  }
}

void ShowFolder(DriveList& drives, FolderList& folders, const std::u16string& path) {
  bool shown = false;
  try {
    // A change of drive opens that drive's current folder at once; the folder list then goes on to the path.
    shown = drives.SetDrive(path) && folders.SetPath(path);
  } catch (...) {
  }
  if (shown) return;
  try {
    const std::u16string current = platform::Fs().CurrentDir();
    drives.SetDrive(current);
    folders.SetPath(current);
  } catch (...) {
  }
}

}  // namespace kit
