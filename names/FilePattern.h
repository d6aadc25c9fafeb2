// SPDX-License-Identifier: GPL-3.0-or-later
// File-name patterns of the file lists: "*" and "?" wildcards, several patterns joined by ";", any letter case.
#pragma once

#include "PathStyle.h"

#include <optional>
#include <string>
#include <vector>

namespace names {

// A parsed pattern such as "*.txt;*.doc". Matching ignores letter case; a piece ending in ".*" also matches the
// name without that dot, so "*.*" matches every name and "readme.*" matches "README".
class FilePattern {
public:
  // Nothing when the text cannot name files: no piece at all, or a path separator or a character that no file
  // name of the style may hold. Blanks around a piece are dropped ("*.txt; *.doc").
  static std::optional<FilePattern> Parse(const std::u16string& text, PathStyle style = NativeStyle);

  bool Matches(const std::u16string& name) const;
  const std::u16string& Text() const { return m_text; }

private:
  std::u16string m_text;
  std::vector<std::u16string> m_pieces;  // case-folded
};

bool IsValidFilePattern(const std::u16string& text, PathStyle style = NativeStyle);
// False also for a pattern that Parse refuses.
bool MatchesFilePattern(const std::u16string& name, const std::u16string& pattern, PathStyle style = NativeStyle);

// The letter-case fold used for matching and for sorting names in the lists.
std::u16string FoldCase(const std::u16string& text);

}  // namespace names
