// SPDX-License-Identifier: GPL-3.0-or-later
// The file pane's three add commands.
#include "core/FilePaneAdd.h"

#include "core/TargetList.h"
#include "names/PathStyle.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace core {

namespace {

// Name order of the lists: letter case folded first, the exact text only to keep the order stable.
void SortByName(std::vector<std::u16string>& names) {
  // Each name travels with its folded key, so FoldCase runs once per name and not in every
  // comparison.
  std::vector<std::pair<std::u16string, std::u16string>> keyed;
  keyed.reserve(names.size());
  // std::move is only a cast here: the name is emptied when the pair is built, after FoldCase has
  // returned its key.
  for (auto& name : names) keyed.emplace_back(names::FoldCase(name), std::move(name));
  // Pairs compare by key, then by exact text: b.txt, B.txt, a.txt come out as a.txt, B.txt, b.txt.
  std::sort(keyed.begin(), keyed.end());
  names.clear();
  for (auto& [key, name] : keyed) names.push_back(std::move(name));
}

bool AddEntries(TargetList& targets, const std::u16string& folder, std::vector<ListedFile>& entries,
                bool selectedOnly) {
  for (auto& entry : entries) {
    if (selectedOnly && !entry.selected) continue;
    if (!FileAddStep(targets, folder, entry.name)) return false;
    // Reached only after the add step succeeded. With three selected entries and the second
    // refused, the first loses its flag and the other two keep theirs.
    entry.selected = false;
  }
  return true;
}

// A null pattern lets every name of the wanted kind through, which is how subfolders are listed.
std::vector<std::u16string> ListEntries(const std::u16string& folder, platform::EntryKind kind,
                                        const names::FilePattern* pattern) {
  std::vector<std::u16string> names;
  const auto entries = platform::Fs().ListFolder(folder);
  if (!entries) return names;
  for (const auto& entry : *entries) {
    if (entry.kind != kind || entry.hidden) continue;
    if (pattern && !pattern->Matches(entry.name)) continue;
    names.push_back(entry.name);
  }
  SortByName(names);
  return names;
}

}  // namespace

std::u16string JoinFolderName(const std::u16string& folder, const std::u16string& name) {
  const char16_t separator = names::Separator(names::NativeStyle);
  // The empty test must come first, since back() on an empty text is undefined. "/" and "a" give
  // "/a"; "/home" and "a" give "/home/a".
  if (!folder.empty() && folder.back() == separator) return folder + name;
  return folder + separator + name;
}

bool FileAddStep(TargetList& targets, const std::u16string& folder, const std::u16string& name) {
  return targets.Gaibu_ListInAdd(JoinFolderName(folder, name));
}

bool AddSelectedFiles(TargetList& targets, const std::u16string& folder, std::vector<ListedFile>& entries) {
  return AddEntries(targets, folder, entries, true);
}

bool AddAllFiles(TargetList& targets, const std::u16string& folder, std::vector<ListedFile>& entries) {
  return AddEntries(targets, folder, entries, false);
}

bool AddFilesWithSubfolders(TargetList& targets, const std::u16string& folder, const FolderLister& lister) {
  std::vector<std::u16string> folders{folder};
  // Asked once, for the starting folder only, which is what limits the command to one level.
  const auto subfolders = lister.subfolders(folder);
  folders.insert(folders.end(), subfolders.begin(), subfolders.end());
  for (const auto& visited : folders) {
    // Each folder is listed only when its turn comes, so after a refusal the remaining folders are
    // not read.
    for (const auto& name : lister.files(visited)) {
      if (!FileAddStep(targets, visited, name)) return false;
    }
  }
  return true;
}

bool AddFilesWithSubfolders(TargetList& targets, const std::u16string& folder, const names::FilePattern& pattern) {
  return AddFilesWithSubfolders(targets, folder, FileSystemLister(pattern));
}

std::vector<std::u16string> ListMatchingFiles(const std::u16string& folder, const names::FilePattern& pattern) {
  return ListEntries(folder, platform::EntryKind::File, &pattern);
}

std::vector<std::u16string> ListSubfolders(const std::u16string& folder) {
  auto names = ListEntries(folder, platform::EntryKind::Folder, nullptr);
  // The folder goes in front after sorting, so the order comes from the bare names.
  for (auto& name : names) name = JoinFolderName(folder, name);
  return names;
}

FolderLister FileSystemLister(const names::FilePattern& pattern) {
  // The pattern is captured by copy because the lister may outlive the caller's pattern; a
  // reference could dangle.
  return {[pattern](const std::u16string& folder) { return ListMatchingFiles(folder, pattern); },
          [](const std::u16string& folder) { return ListSubfolders(folder); }};
}

}  // namespace core
