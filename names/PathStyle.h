// SPDX-License-Identifier: GPL-3.0-or-later
// The two path styles the helpers understand: Windows (drive, colon, backslashes) and POSIX (leading "/").
#pragma once

namespace names {

enum class PathStyle {
  Windows,  // C:\Folder\name.txt; a path without drive letter and colon is not taken in
  Posix,    // /folder/name.txt; a backslash is an ordinary character of a name
};

#ifdef _WIN32
inline constexpr PathStyle NativeStyle = PathStyle::Windows;
#else
inline constexpr PathStyle NativeStyle = PathStyle::Posix;
#endif

// The component separator of a style.
constexpr char16_t Separator(PathStyle style) { return style == PathStyle::Windows ? u'\\' : u'/'; }

}  // namespace names
