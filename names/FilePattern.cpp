// SPDX-License-Identifier: GPL-3.0-or-later
// File-name patterns of the file lists: parsing, the validity test and wildcard matching.
#include "FilePattern.h"

#include "basAll.h"

namespace names {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Characters that no file name of the style may hold ("*" and "?" are the wildcards and pass).
bool IsForbidden(char16_t c, PathStyle style) {
  if (style == PathStyle::Posix) return c == u'/' || c == u'\0';
  if (c < 0x20) return true;
  switch (c) {
    case u'\\':
    case u'/':
    case u':':
    case u'<':
    case u'>':
    case u'"':
    case u'|': return true;
    default: return false;
  }
}

// "*" any run of characters, "?" exactly one; both texts already folded. Greedy with one back-track point,
// so a long name against many stars stays linear per star.
bool WildMatch(const std::u16string& name, const std::u16string& piece) {
  std::size_t n = 0, p = 0;
  std::size_t starP = std::u16string::npos, starN = 0;
  while (n < name.size()) {
    if (p < piece.size() && (piece[p] == u'?' || piece[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < piece.size() && piece[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u16string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < piece.size() && piece[p] == u'*') ++p;
  return p == piece.size();
}

}  // namespace

std::u16string FoldCase(const std::u16string& text) {
  std::u16string folded = text;
  // Most paths are ASCII, or begin so: that part takes its capitals in one pass, without the tables.
  std::size_t ascii = 0;
  for (; ascii < folded.size() && folded[ascii] < 0x80; ++ascii) {
    if (folded[ascii] >= u'a' && folded[ascii] <= u'z') folded[ascii] = static_cast<char16_t>(folded[ascii] - 0x20);
  }
  if (ascii == folded.size()) return folded;
  UpperCharsInPlace(folded.data() + ascii, folded.data() + folded.size());
  // UpperChars keeps three small-letter ranges on purpose (the conversions must not touch them); matching
  // still has to treat them as the same letters as their capitals.
  for (char16_t& c : folded) {
    if ((c >= 0xFF41 && c <= 0xFF5A) || (c >= 0x0430 && c <= 0x044F)) {
      c = static_cast<char16_t>(c - 0x20);
    } else if (c >= 0x03B1 && c <= 0x03C9) {
      c = c == 0x03C2 ? char16_t(0x03A3) : static_cast<char16_t>(c - 0x20);
    }
  }
  return folded;
}

std::optional<FilePattern> FilePattern::Parse(const std::u16string& text, PathStyle style) {
  FilePattern pattern;
  pattern.m_text = text;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u';', start);
    if (end == std::u16string::npos) end = text.size();
    std::size_t first = start, last = end;
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    std::u16string piece = text.substr(first, last - first);
    for (char16_t c : piece) {
      if (IsForbidden(c, style)) return std::nullopt;
    }
    if (!piece.empty()) pattern.m_pieces.push_back(FoldCase(piece));
    start = end + 1;
  }
  if (pattern.m_pieces.empty()) return std::nullopt;
  return pattern;
}

bool FilePattern::Matches(const std::u16string& name) const {
  const std::u16string folded = FoldCase(name);
  for (const std::u16string& piece : m_pieces) {
    if (WildMatch(folded, piece)) return true;
    // A trailing ".*" may stand for "no extension at all", as users of "*.*" expect.
    if (piece.size() >= 2 && piece.compare(piece.size() - 2, 2, u".*") == 0 &&
        WildMatch(folded, piece.substr(0, piece.size() - 2))) {
      return true;
    }
  }
  return false;
}

bool IsValidFilePattern(const std::u16string& text, PathStyle style) {
  return FilePattern::Parse(text, style).has_value();
}

bool MatchesFilePattern(const std::u16string& name, const std::u16string& pattern, PathStyle style) {
  const auto parsed = FilePattern::Parse(pattern, style);
  return parsed && parsed->Matches(name);
}

}  // namespace names
