// The free-space text of the default folder dialog, such as " (1,234.1M Free)".
#pragma once

#include <cstdint>
#include <string>

namespace names {

// bytes / 1,000,000... see the .cpp for the unit; thousands separator as given (the locale's), one decimal.
std::u16string DiskFreeText(std::uint64_t freeBytes, char16_t thousandsSeparator = u',');

}  // namespace names
