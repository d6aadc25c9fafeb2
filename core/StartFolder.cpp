// SPDX-License-Identifier: GPL-3.0-or-later
// The folder pane's start-up folder settings and the folder it opens with.
#include "core/StartFolder.h"

#include "core/SettingsStore.h"
#include "platform/FileSystem.h"

namespace core {

std::u16string FolderPaneApplication(SettingsStore& store) { return store.ProbeApplication(kFolderPaneProbeKey); }

StartFolderSettings LoadStartFolder(SettingsStore& store, const std::u16string& application,
                                    const std::u16string& currentDir) {
  StartFolderSettings settings;
  settings.Dir_In = store.ReadText(application, u"Dir_In", currentDir);
  // The condition tests whether a value came back, not whether it is true: a stored "False" enters
  // the branch and assigns false.
  if (const auto yuko = store.ReadBool(application, u"Dir_In_Yuko", true)) settings.Dir_In_Yuko = *yuko;
  settings.OldDir_In = store.ReadText(application, u"OldDir_In", currentDir);
  return settings;
}

bool SaveStartFolder(SettingsStore& store, const StartFolderSettings& settings, const std::u16string& dirName) {
  // OldDir_In is taken from dirName; the member settings.OldDir_In is not written. Writes made
  // before a failing one are not undone.
  return store.WriteText(u"Dir_In", settings.Dir_In) && store.WriteBool(u"Dir_In_Yuko", settings.Dir_In_Yuko) &&
         store.WriteText(u"OldDir_In", dirName);
}

std::u16string FolderOrCurrent(const std::u16string& strDirName, const std::u16string& currentDir,
                               const FolderTest& isFolder) {
  // An empty std::function throws when called, so isFolder is tested before its use. Without a
  // test the current folder is returned, itself unchecked.
  if (!strDirName.empty() && isFolder && isFolder(strDirName)) return strDirName;
  return currentDir;
}

std::u16string StartUpFolder(const StartFolderSettings& settings, const std::u16string& currentDir,
                             const FolderTest& isFolder) {
  // Just the chosen folder is tried: when Dir_In is gone, OldDir_In is not looked at and the
  // current folder is used.
  return FolderOrCurrent(settings.Dir_In_Yuko ? settings.Dir_In : settings.OldDir_In, currentDir, isFolder);
}

std::u16string StartUpFolder(const StartFolderSettings& settings) {
  auto& fs = platform::Fs();
  // The lambda holds fs by reference, which is enough because the test is called only during this
  // call and is not kept.
  return StartUpFolder(settings, fs.CurrentDir(), [&fs](const std::u16string& path) { return fs.IsFolder(path); });
}

}  // namespace core
