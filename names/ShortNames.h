// SPDX-License-Identifier: GPL-3.0-or-later
// The two DOS-style conversions: the short name the file system keeps, and a forced 8+3 name.
#pragma once

#include "PathStyle.h"

#include <functional>
#include <optional>
#include <string>

namespace names {

// Returns the short form of an existing path as the file system keeps it, or nothing. Provided by the platform layer.
using ShortPathLookup = std::function<std::optional<std::u16string>(const std::u16string& path)>;

// The path with its file name replaced by its short name, upper-cased; empty when there is no short form.
std::u16string SfnNameGet(const std::u16string& path, const ShortPathLookup& shortPath, PathStyle style = NativeStyle);

// The path cut to 8+3 and upper-cased, or empty when that is no valid 8.3 name.
std::u16string Name83Get(const std::u16string& path, PathStyle style = NativeStyle);

}  // namespace names
