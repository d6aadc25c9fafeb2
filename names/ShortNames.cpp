// SPDX-License-Identifier: GPL-3.0-or-later
// The short-name conversions: the short name the file system keeps for a file, and the forced 8+3 name.
#include "ShortNames.h"

#include "basAll.h"

namespace names {

std::u16string SfnNameGet(const std::u16string& path, const ShortPathLookup& shortPath, PathStyle style) {
  const std::optional<std::u16string> found = shortPath(path);
  if (!found) return {};
  const std::u16string shortForm = found->substr(0, found->find(u'\0'));
  const std::u16string shortName = FileNamePart(shortForm, style);
  // A short form without a file name would turn the rename into one onto the folder itself.
  if (shortName.empty()) return {};
  // The folder keeps the caller's spelling; only the last component takes the short form.
  return FolderWithSeparator(path, style) + UpperChars(shortName);
}

std::u16string Name83Get(const std::u16string& path, PathStyle style) {
  const std::u16string base = BaseNamePart(path, false, false, style);
  const std::u16string ext = ExtNamePart(path, false, false, style);
  const std::u16string candidate =
      FolderWithSeparator(path, style) + UpperChars(base.substr(0, 8)) + UpperChars(ext.substr(0, 4));
  return Is83Name(candidate, style) ? candidate : std::u16string();
}

}  // namespace names
