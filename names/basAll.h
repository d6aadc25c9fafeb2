// SPDX-License-Identifier: GPL-3.0-or-later
// Path helpers, the two case conversions and the 8.3 test on UTF-16 text (one character is one code unit).
#pragma once

#include "PathStyle.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace names {

// Looks up the directory entry that matches a full path and returns its name as the file system stores it
// (letter case, long form), or nothing when there is no such entry. Provided by the platform layer.
using EntryLookup = std::function<std::optional<std::u16string>(const std::u16string& path)>;

// The path shortened for display: first two pieces, "...", last two pieces, once there are five or more.
std::u16string ShortDispPath(const std::u16string& path, PathStyle style = NativeStyle);
std::u16string FileNamePart(const std::u16string& path, PathStyle style = NativeStyle);
std::u16string DirNamePart(const std::u16string& path, PathStyle style = NativeStyle);
std::u16string BaseNamePart(const std::u16string& path, bool blnTar, bool blnArc, PathStyle style = NativeStyle);
std::u16string ExtNamePart(const std::u16string& path, bool blnTar, bool blnArc, PathStyle style = NativeStyle);

// Canonical long form of an absolute path, one lookup per component; empty when a component is missing.
std::u16string LongPathGet(const std::u16string& path, const EntryLookup& lookup, PathStyle style = NativeStyle);

std::u16string UpperNameGet(const std::u16string& path, PathStyle style = NativeStyle);
std::u16string LowerNameGet(const std::u16string& path, PathStyle style = NativeStyle);
std::u16string UpperChars(const std::u16string& text);
std::u16string LowerChars(const std::u16string& text);
// The same on text in place, for a caller that has its own copy already.
void UpperCharsInPlace(char16_t* first, char16_t* last) noexcept;
void LowerCharsInPlace(char16_t* first, char16_t* last) noexcept;
// UpperChars(the last end.size() units of text) == UpperChars(end), without making either.
bool EndsWithUpperChars(std::u16string_view text, std::u16string_view end) noexcept;

bool Is83Name(const std::u16string& path, PathStyle style = NativeStyle);
bool Is83Char(char16_t c);

// The file name without the extension that ExtNamePart gives, so that base + extension is the name again.
// BaseNamePart overlaps the extension for a name whose double extension starts at its first character
// (".tar.gz": base ".tar", extension ".tar.gz"); a conversion that joins the two must not double that text.
std::u16string BaseBeforeExt(const std::u16string& path, bool blnTar, bool blnArc, PathStyle style = NativeStyle);

// Folder part with exactly one separator at its end ("C:\" stays "C:\", "C:\A" becomes "C:\A\").
std::u16string FolderWithSeparator(const std::u16string& path, PathStyle style = NativeStyle);

}  // namespace names
