// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the process facts, open to tests: the split of a raw command line.
#pragma once

#include <string>

namespace platform::win32 {

// The text after the program's name in a raw command line, by the rules Windows uses for the first token: a
// quoted name runs to the closing quote, an unquoted one to the first blank or tab; the blanks and tabs after
// it are skipped, the rest is kept as it stands.
std::u16string ArgumentTextOf(const std::u16string& commandLine);

}  // namespace platform::win32
