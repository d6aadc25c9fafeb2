// SPDX-License-Identifier: GPL-3.0-or-later
// The file pane's three add commands: the selected files, all listed files, all files with the subfolders'.
#pragma once

#include "names/FilePattern.h"

#include <functional>
#include <string>
#include <vector>

namespace core {

class TargetList;

// One entry of the file pane's list: the name without folder and its selected flag.
struct ListedFile {
  std::u16string name;
  bool selected = false;
};

// How the subfolder command sees a folder: its matching file names in list order, and its immediate
// subfolders as full paths in name order.
struct FolderLister {
  std::function<std::vector<std::u16string>(const std::u16string& folder)> files;
  std::function<std::vector<std::u16string>(const std::u16string& folder)> subfolders;
};

// The folder and a name joined with one separator (none added when the folder already ends with one).
std::u16string JoinFolderName(const std::u16string& folder, const std::u16string& name);

// The add step: the joined path into the target list through Gaibu_ListInAdd (a file that has gone is passed
// over). False when the target list refused it (full: it has shown message 3100).
bool FileAddStep(TargetList& targets, const std::u16string& folder, const std::u16string& name);

// btnAdd_Click (selected entries only) and btnAddAll_Click (every entry), in list order. Each entry taken has its
// selected flag cleared after its add step. False when the target list refused a file: the command stopped there
// and the refused entry and those after it keep their flags.
bool AddSelectedFiles(TargetList& targets, const std::u16string& folder, std::vector<ListedFile>& entries);
bool AddAllFiles(TargetList& targets, const std::u16string& folder, std::vector<ListedFile>& entries);

// btnAddAllAll_Click: the folder's files, then those of each immediate subfolder in name order, one level deep
// only. False when the target list refused a file (nothing after it is tried).
bool AddFilesWithSubfolders(TargetList& targets, const std::u16string& folder, const FolderLister& lister);
bool AddFilesWithSubfolders(TargetList& targets, const std::u16string& folder, const names::FilePattern& pattern);

// The real file system's view, as the file list and folder list show it: ordinary files (hidden and system
// ones left out) matching the pattern, and subfolders (hidden ones left out), each sorted by name without
// regard to letter case. A folder that cannot be read lists nothing.
std::vector<std::u16string> ListMatchingFiles(const std::u16string& folder, const names::FilePattern& pattern);
std::vector<std::u16string> ListSubfolders(const std::u16string& folder);
FolderLister FileSystemLister(const names::FilePattern& pattern);

}  // namespace core
