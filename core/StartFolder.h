// SPDX-License-Identifier: GPL-3.0-or-later
// The folder pane's start-up folder settings (Dir_In, Dir_In_Yuko, OldDir_In) and the folder it opens with.
#pragma once

#include <functional>
#include <string>

namespace core {

class SettingsStore;

// The key whose presence in the older location makes the folder pane read all its keys there.
inline const std::u16string kFolderPaneProbeKey = u"InDir_Left";

struct StartFolderSettings {
  std::u16string Dir_In;     // the fixed start-up folder
  bool Dir_In_Yuko = false;  // true: open at Dir_In; false: open where the last run ended
  std::u16string OldDir_In;  // the folder at the last exit
};

using FolderTest = std::function<bool(const std::u16string& path)>;

// The application name the folder pane reads its keys under (probe InDir_Left).
std::u16string FolderPaneApplication(SettingsStore& store);

// Dir_In and OldDir_In default to the process's current folder, Dir_In_Yuko to true. A Dir_In_Yuko that is no
// boolean is skipped and keeps its value from before the load (false).
StartFolderSettings LoadStartFolder(SettingsStore& store, const std::u16string& application,
                                    const std::u16string& currentDir);
// Writes Dir_In, Dir_In_Yuko and, as OldDir_In, the pane's present folder; false when a write failed (the
// remaining writes are then skipped).
bool SaveStartFolder(SettingsStore& store, const StartFolderSettings& settings, const std::u16string& dirName);

// Where DirName(strDirName) ends: the folder itself when it is one, else the process's current folder.
std::u16string FolderOrCurrent(const std::u16string& strDirName, const std::u16string& currentDir,
                               const FolderTest& isFolder);
// The folder the pane opens with: Dir_In when Dir_In_Yuko, else OldDir_In; a folder that is gone (or empty)
// gives the process's current folder.
std::u16string StartUpFolder(const StartFolderSettings& settings, const std::u16string& currentDir,
                             const FolderTest& isFolder);
// The same against the real file system and the process's current folder.
std::u16string StartUpFolder(const StartFolderSettings& settings);

}  // namespace core
