// The name functions bound to the real file system through platform::Fs().
#include "core/FileNames.h"

#include "names/ShortNames.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"

namespace core {

std::u16string LongPathGet(const std::u16string& path) {
  return names::LongPathGet(path, [](const std::u16string& part) { return platform::Fs().EntryName(part); });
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
