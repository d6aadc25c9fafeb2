// SPDX-License-Identifier: GPL-3.0-or-later
// Path helpers of names: splitting a path, the display form, the canonical long form, the 8.3 test.
#include "basAll.h"

#include <array>
#include <string_view>
#include <vector>

namespace names {

namespace {

using View = std::u16string_view;

constexpr std::size_t kMaxPieces = 256;      // ShortDispPath cuts no path of more pieces
constexpr std::size_t kMaxComponents = 256;  // LongPathGet gives up on deeper paths

constexpr std::array<View, 3> kTarExtensions = {u".TAR.Z", u".TAR.GZ", u".TAR.BZ2"};
constexpr std::array<View, 4> kArcExtensions = {u".LZH.LZH", u".LZH.ZIP", u".ZIP.LZH", u".ZIP.ZIP"};

// The double-extension lists hold ASCII only, so the comparison upper-cases ASCII only: a non-ASCII letter
// that some mapping would turn into an ASCII one (dotless i, Kelvin sign) never makes a name an archive.
bool EqualsAsciiUpper(View text, View upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 0x20);
    if (c != upper[i]) return false;
  }
  return true;
}

template <std::size_t N>
bool InList(View tail, const std::array<View, N>& list) {
  for (View entry : list) {
    if (EqualsAsciiUpper(tail, entry)) return true;
  }
  return false;
}

bool IsDoubleExtension(View tail, bool blnTar, bool blnArc) {
  return (blnTar && InList(tail, kTarExtensions)) || (blnArc && InList(tail, kArcExtensions));
}

// Index just past the root of an absolute path ("C:\" or "/"), or npos when the path has none.
std::size_t RootLength(View path, PathStyle style) {
  if (style == PathStyle::Windows) {
    return (path.size() >= 3 && path[1] == u':' && path[2] == u'\\') ? 3 : View::npos;
  }
  return (!path.empty() && path[0] == u'/') ? 1 : View::npos;
}

}  // namespace

std::u16string ShortDispPath(const std::u16string& path, PathStyle style) {
  // The pieces end at each separator, the last one at the end: the first two and the last two of five or more.
  const char16_t sep = Separator(style);
  std::size_t separators = 0;
  for (const char16_t c : path) separators += c == sep ? 1 : 0;
  const std::size_t n = separators + 1;
  if (path.empty() || n < 5 || n > kMaxPieces) return path;
  const std::size_t secondEnd = path.find(sep, path.find(sep) + 1) + 1;
  const std::size_t lastSeparator = path.rfind(sep);
  const std::size_t lastTwoStart = path.rfind(sep, lastSeparator - 1) + 1;
  std::u16string result;
  result.reserve(secondEnd + 4 + (path.size() - lastTwoStart));
  result.append(path, 0, secondEnd).append(u"...").push_back(sep);
  result.append(path, lastTwoStart, std::u16string::npos);
  return result;
}

std::u16string FileNamePart(const std::u16string& path, PathStyle style) {
  const std::size_t p = path.rfind(Separator(style));
  if (p == std::u16string::npos || p + 1 == path.size()) return {};
  return path.substr(p + 1);
}

std::u16string DirNamePart(const std::u16string& path, PathStyle style) {
  const char16_t sep = Separator(style);
  const std::size_t p = path.rfind(sep);
  if (p == std::u16string::npos) return {};
  std::u16string dir = path.substr(0, p);
  // A root keeps its separator: "C:" alone would name the drive's current folder, "" no folder at all.
  if (style == PathStyle::Windows) {
    if (dir.size() == 2 && dir[1] == u':') dir.push_back(sep);
  } else if (dir.empty()) {
    dir.push_back(sep);
  }
  return dir;
}

std::u16string FolderWithSeparator(const std::u16string& path, PathStyle style) {
  const char16_t sep = Separator(style);
  std::u16string folder = DirNamePart(path, style);
  if (folder.empty() || folder.back() != sep) folder.push_back(sep);
  return folder;
}

std::u16string BaseNamePart(const std::u16string& path, bool blnTar, bool blnArc, PathStyle style) {
  const std::u16string name = FileNamePart(path, style);
  if (name.empty()) return {};
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos) return name;
  // dot is 0-based: a double extension needs at least one character before its first dot.
  if (dot > 4 && IsDoubleExtension(View(name).substr(dot - 4), blnTar, blnArc)) return name.substr(0, dot - 4);
  return name.substr(0, dot);
}

std::u16string ExtNamePart(const std::u16string& path, bool blnTar, bool blnArc, PathStyle style) {
  const char16_t sep = Separator(style);
  const std::size_t p = path.find_last_of(std::u16string{u'.', sep});
  if (p == std::u16string::npos || path[p] == sep) return {};
  // The threshold counts positions in the whole path, not in the file name (".tar.gz" is one extension).
  if (p >= 5 && IsDoubleExtension(View(path).substr(p - 4), blnTar, blnArc)) return path.substr(p - 4);
  return path.substr(p);
}

std::u16string BaseBeforeExt(const std::u16string& path, bool blnTar, bool blnArc, PathStyle style) {
  const std::u16string name = FileNamePart(path, style);
  const std::u16string ext = ExtNamePart(path, blnTar, blnArc, style);
  if (ext.size() >= name.size()) return {};
  return name.substr(0, name.size() - ext.size());
}

std::u16string LongPathGet(const std::u16string& path, const EntryLookup& lookup, PathStyle style) {
  const char16_t sep = Separator(style);
  const std::size_t rootLength = RootLength(path, style);
  if (rootLength == View::npos) return {};
  if (path.size() == rootLength) return style == PathStyle::Windows ? UpperChars(path) : path;

  // The root is the first component: the drive ("C:") or the empty text before the leading "/".
  std::vector<std::u16string> components;
  components.push_back(style == PathStyle::Windows ? UpperChars(path.substr(0, 2)) : std::u16string());

  auto lookUp = [&](std::size_t end) -> bool {
    // An empty component ("C:\A\\B", "/a//b") names no directory entry.
    if (end == 0 || path[end - 1] == sep) return false;
    const std::optional<std::u16string> found = lookup(path.substr(0, end));
    if (!found) return false;
    std::u16string name = found->substr(0, found->find(u'\0'));
    if (name.empty()) return false;
    components.push_back(std::move(name));
    return true;
  };

  std::size_t start = rootLength;
  for (;;) {
    const std::size_t p = path.find(sep, start);
    if (p == std::u16string::npos) {
      if (!lookUp(path.size())) return {};
      break;
    }
    if (!lookUp(p)) return {};
    if (components.size() > kMaxComponents) return {};
    start = p + 1;
    if (start == path.size()) break;  // a trailing separator is dropped
  }

  std::u16string result;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) result.push_back(sep);
    result += components[i];
  }
  return result;
}

namespace {

// Where the name of a path starts when FolderWithSeparator gives the path's own text before it (one separator
// there, not doubled: "/a/b", "C:\b"); npos for any other path, which takes the long way.
std::size_t NameStartInPlace(const std::u16string& path, PathStyle style) {
  const char16_t sep = Separator(style);
  const std::size_t p = path.rfind(sep);
  if (p == std::u16string::npos || (p > 0 && path[p - 1] == sep)) return std::u16string::npos;
  return p + 1;
}

}  // namespace

std::u16string UpperNameGet(const std::u16string& path, PathStyle style) {
  if (const std::size_t start = NameStartInPlace(path, style); start != std::u16string::npos) {
    std::u16string result = path;
    UpperCharsInPlace(result.data() + start, result.data() + result.size());
    return result;
  }
  return FolderWithSeparator(path, style) + UpperChars(FileNamePart(path, style));
}

std::u16string LowerNameGet(const std::u16string& path, PathStyle style) {
  if (const std::size_t start = NameStartInPlace(path, style); start != std::u16string::npos) {
    std::u16string result = path;
    LowerCharsInPlace(result.data() + start, result.data() + result.size());
    return result;
  }
  return FolderWithSeparator(path, style) + LowerChars(FileNamePart(path, style));
}

bool Is83Char(char16_t c) {
  return c == u'!' || (c >= u'#' && c <= u')') || c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'@' && c <= u'Z') ||
         (c >= u'^' && c <= u'~') || (c >= u'\uFF61' && c <= u'\uFF9F');
}

bool Is83Name(const std::u16string& path, PathStyle style) {
  const std::u16string base = BaseNamePart(path, false, false, style);
  const std::u16string ext = ExtNamePart(path, false, false, style);
  if (base.empty() || base.size() > 8) return false;
  if (!ext.empty() && (ext.size() < 2 || ext.size() > 4)) return false;
  for (char16_t c : base) {
    if (!Is83Char(c)) return false;
  }
  for (std::size_t i = 1; i < ext.size(); ++i) {
    if (!Is83Char(ext[i])) return false;
  }
  return true;
}

}  // namespace names
