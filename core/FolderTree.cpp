// SPDX-License-Identifier: GPL-3.0-or-later
// The walk of a folder for the repairs, through the file system's seam.
#include "core/FolderTree.h"

#include "names/PathStyle.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace core {

namespace {

constexpr char16_t kSeparator = names::Separator(names::NativeStyle);

std::u16string Child(const std::u16string& folder, const std::u16string& name) {
  return !folder.empty() && folder.back() == kSeparator ? folder + name : folder + kSeparator + name;
}

// An explicit stack instead of recursion: a tree of any depth takes no more than its paths.
struct Pending {
  std::u16string path;
  std::vector<std::u16string> children;  // still to visit, last first
  bool listed = false;
};

}  // namespace

FolderTree TreeDeepestFirst(const std::u16string& folder) {
  FolderTree tree;
  platform::FileSystem& fs = platform::Fs();
  const std::optional<platform::EntryInfo> root = fs.Lookup(folder);
  if (!root || root->kind != platform::EntryKind::Folder || root->reparsePoint) return tree;
  const std::uint64_t volume = root->id.volume;

  std::vector<Pending> stack;
  stack.push_back({folder, {}, false});
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (!top.listed) {
      top.listed = true;
      const auto entries = fs.ListFolder(top.path);
      if (!entries) {
        tree.unreadable.push_back(top.path);
      } else {
        for (const platform::DirEntry& entry : *entries) top.children.push_back(entry.name);
        // Name order, taken from the back.
        std::sort(top.children.begin(), top.children.end(), std::greater<>());
      }
    }
    if (top.children.empty()) {
      tree.paths.push_back(std::move(top.path));
      stack.pop_back();
      continue;
    }
    std::u16string path = Child(top.path, top.children.back());
    top.children.pop_back();
    // The entry itself, never what a link points to; a folder of another mount is renamed but not entered.
    const std::optional<platform::EntryInfo> info = fs.Lookup(path);
    if (info && info->kind == platform::EntryKind::Folder && !info->reparsePoint && info->id.volume == volume) {
      stack.push_back({std::move(path), {}, false});
    } else {
      tree.paths.push_back(std::move(path));
    }
  }
  return tree;
}

}  // namespace core
