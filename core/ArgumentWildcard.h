// SPDX-License-Identifier: GPL-3.0-or-later
// Wildcards in the paths of a command line: on Windows the program, not the shell, expands them.
#pragma once

#include "names/PathStyle.h"

#include <string>
#include <vector>

namespace core {

// Only Windows leaves "*" and "?" to the program; elsewhere the shell expanded them, and a name may hold them.
inline constexpr bool kArgumentWildcards = names::NativeStyle == names::PathStyle::Windows;

// True when the last component of the path holds "*" or "?".
bool HoldsWildcard(const std::u16string& path, names::PathStyle style = names::NativeStyle);

// Every file that the last component matches in its folder, as the file pane lists them (hidden and system files
// left out, letter case ignored, sorted by name as the pane sorts), each spelt as the folder part of the path
// followed by the name. Empty when nothing matches or the folder cannot be read. Wildcards in a folder of the
// path are not expanded.
std::vector<std::u16string> ExpandWildcard(const std::u16string& path, names::PathStyle style = names::NativeStyle);

// The run log's line for a pattern that matched no file.
std::u16string NoMatchText();

}  // namespace core
