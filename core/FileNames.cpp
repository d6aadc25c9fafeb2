// SPDX-License-Identifier: GPL-3.0-or-later
// The name functions bound to the real file system through platform::Fs().
#include "core/FileNames.h"

#include "names/ShortNames.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/ResolvedPath.h"

namespace core {

namespace {

// Only a full path is resolved: one without a root stays as it is, and the long form refuses it.
bool IsFullPath(const std::u16string& path) {
  if constexpr (names::NativeStyle == names::PathStyle::Windows) {
    return path.size() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
  } else {
    return !path.empty() && path[0] == u'/';
  }
}

std::u16string InFolder(const std::u16string& folder, const std::u16string& name) {
  constexpr char16_t kSeparator = names::Separator(names::NativeStyle);
  return folder.back() == kSeparator ? folder + name : folder + kSeparator + name;
}

}  // namespace

std::u16string LongPathGet(const std::u16string& path) {
  // One spelling per file: "a/./f.txt" and "a/../a/f.txt" become "a/f.txt" before the lookups.
  const std::u16string resolved = IsFullPath(path) ? platform::ResolvedPath(path) : path;
  if (resolved.empty()) return {};
  return names::LongPathGet(resolved, [](const std::u16string& part) { return platform::Fs().EntryName(part); });
}

std::u16string LongPathCache::Get(const std::u16string& path) {
  const std::u16string folder = names::DirNamePart(path, names::NativeStyle);
  if (folder.empty() || folder == path) return LongPathGet(path);
  const std::u16string& longFolder = LongFolder(folder);
  if (longFolder.empty()) return {};
  const auto found = platform::Fs().EntryName(path);
  if (!found) return {};
  // As the whole path's long form takes it: a name ends at a NUL that the system left in its buffer.
  const std::u16string name = found->substr(0, found->find(u'\0'));
  if (name.empty()) return {};
  return InFolder(longFolder, name);
}

std::u16string LongPathCache::Given(const std::u16string& path) {
  if (!IsFullPath(path)) return LongPathGet(path);
  const std::u16string resolved = platform::ResolvedPath(path);
  if (resolved.empty()) return {};
  return Get(resolved);
}

bool LongPathCache::InFolderBefore(const std::u16string& path) const {
  // As DirNamePart(path) == m_folder, without making the folder part: the folder before, then a separator and a
  // name with none after it.
  constexpr char16_t kSeparator = names::Separator(names::NativeStyle);
  const std::size_t size = m_folder.size();
  return size > 0 && m_folder.back() != kSeparator && path.size() > size + 1 && path[size] == kSeparator &&
         path.compare(0, size, m_folder) == 0 && path.find(kSeparator, size + 1) == std::u16string::npos;
}

std::u16string LongPathCache::Look(const std::u16string& path, std::optional<platform::EntryLook>& look) {
  look.reset();
  // A run's files mostly share their folder: the one before, known without making the folder part again.
  const bool before = InFolderBefore(path);
  std::u16string folder;
  if (!before) {
    folder = names::DirNamePart(path, names::NativeStyle);
    if (folder.empty() || folder == path) {
      const std::u16string longPath = LongPathGet(path);
      if (!longPath.empty()) look = platform::Fs().LookAt(longPath);
      return look ? longPath : std::u16string();
    }
  }
  const std::u16string& longFolder = before ? m_longFolder : LongFolder(folder);
  if (longFolder.empty()) return {};
  look = platform::Fs().LookAt(path);
  if (!look || look->storedName.empty()) {
    look.reset();
    return {};
  }
  return InFolder(longFolder, look->storedName);
}

std::u16string LongPathCache::InLongFolder(const std::u16string& path) {
  const std::u16string folder = names::DirNamePart(path, names::NativeStyle);
  if (folder.empty() || folder == path) return LongPathGet(path);
  const std::u16string& longFolder = LongFolder(folder);
  if (longFolder.empty()) return {};
  return InFolder(longFolder, names::FileNamePart(path, names::NativeStyle));
}

const std::u16string& LongPathCache::LongFolder(const std::u16string& folder) {
  if (folder != m_folder) {
    m_folder = folder;
    m_longFolder = LongPathGet(folder);
  }
  return m_longFolder;
}

bool FileOpenCheck(const std::u16string& path) { return platform::Fs().CanOpenForReading(path); }

// Where the file system keeps no short names (ext4, and FAT through FUSE), a name that already is a valid 8.3
// name is its own short name and so comes back upper-cased, as Windows gives it; a long name then has no short
// form, and the rename step reports that it could not rename the file.
std::u16string SfnNameGet(const std::u16string& path) {
  return names::SfnNameGet(path, [](const std::u16string& full) -> std::optional<std::u16string> {
    if (auto shortPath = platform::Fs().ShortPath(full)) return shortPath;
    if (names::Is83Name(full)) return full;
    return std::nullopt;
  });
}

}  // namespace core
