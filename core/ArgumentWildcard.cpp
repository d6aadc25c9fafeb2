// SPDX-License-Identifier: GPL-3.0-or-later
// Wildcards in the paths of a command line.
#include "core/ArgumentWildcard.h"

#include "core/FilePaneAdd.h"
#include "core/res/resOwn.h"
#include "names/FilePattern.h"
#include "platform/ResolvedPath.h"

namespace core {

namespace {

// Where the last component starts: after the last separator, or after the drive of "C:*.txt".
std::size_t NameStart(const std::u16string& path, names::PathStyle style) {
  const std::u16string_view separators = style == names::PathStyle::Windows ? u"\\/:" : u"/";
  const std::size_t last = path.find_last_of(separators);
  return last == std::u16string::npos ? 0 : last + 1;
}

}  // namespace

bool HoldsWildcard(const std::u16string& path, names::PathStyle style) {
  return path.find_first_of(u"*?", NameStart(path, style)) != std::u16string::npos;
}

std::vector<std::u16string> ExpandWildcard(const std::u16string& path, names::PathStyle style) {
  const std::size_t start = NameStart(path, style);
  const std::u16string folderPart = path.substr(0, start);
  const auto pattern = names::FilePattern::Parse(path.substr(start), style);
  if (!pattern) return {};
  // The folder is listed where it is; the matches keep the spelling the user gave it (relative stays relative).
  const std::u16string folder = platform::ResolvedPath(folderPart.empty() ? std::u16string(u".") : folderPart);
  if (folder.empty()) return {};
  std::vector<std::u16string> matches = ListMatchingFiles(folder, *pattern);
  for (auto& name : matches) name = folderPart + name;
  return matches;
}

std::u16string NoMatchText() { return resOwn::ResText(resOwn::Id::NoMatch); }

}  // namespace core
