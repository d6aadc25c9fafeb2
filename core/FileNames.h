// SPDX-License-Identifier: GPL-3.0-or-later
// The name functions bound to the real file system: canonical long path (and its cache for a run), open check,
// short name.
#pragma once

#include <optional>
#include <string>

namespace platform {
struct EntryLook;
}

namespace core {

std::u16string LongPathGet(const std::u16string& path);

// LongPathGet for the files of a run, the canonical long form of the folder kept from the path before: a run
// renames files, never folders, so a list of one folder's files costs one lookup per file instead of one per
// component of its path.
class LongPathCache {
public:
  // LongPathGet of a full path that "." and ".." no longer hold; empty when it does not exist.
  std::u16string Get(const std::u16string& path);
  // LongPathGet of any path as given (relative, with "." or ".."), the folder's long form kept for the next.
  std::u16string Given(const std::u16string& path);
  // Get, with the entry's kind, identity and readability from the same look (platform FileSystem::LookAt):
  // the long path, empty when it does not exist.
  std::u16string Look(const std::u16string& path, std::optional<platform::EntryLook>& look);
  // The path with its folder in the long form and its last name as given, for a name that need not exist; empty
  // when the folder does not.
  std::u16string InLongFolder(const std::u16string& path);

private:
  const std::u16string& LongFolder(const std::u16string& folder);
  bool InFolderBefore(const std::u16string& path) const;

  std::u16string m_folder;      // the folder of the path before, as given
  std::u16string m_longFolder;  // and its canonical long form
};
bool FileOpenCheck(const std::u16string& path);
std::u16string SfnNameGet(const std::u16string& path);

}  // namespace core
