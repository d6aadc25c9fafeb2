// SPDX-License-Identifier: GPL-3.0-or-later
// The free-space text of the default folder dialog, such as " (1,234.1M Free)".
#pragma once

#include <cstdint>
#include <string>

namespace names {

// " (" + freeBytes in units of 2^20 bytes, grouped by thousands with the given separator (the locale's; u'\0'
// for none), with one decimal rounded half up + "M Free)". 0, which is what a query with a zero count gives,
// yields the empty string like a failed query.
std::u16string DiskFreeText(std::uint64_t freeBytes, char16_t thousandsSeparator = u',');

}  // namespace names
