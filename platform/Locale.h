// SPDX-License-Identifier: GPL-3.0-or-later
// The user's language as the system states it, for the choice of the texts shown.
#pragma once

#include <string>

namespace platform {

// POSIX: the first that is set and not empty of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG, such
// as "ja_JP.UTF-8"; empty when none is. Windows: the user's UI language, "ja" for Japanese, else "en".
std::string UserLocaleName();

}  // namespace platform
