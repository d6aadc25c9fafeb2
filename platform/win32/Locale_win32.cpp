// SPDX-License-Identifier: GPL-3.0-or-later
// The user's language on Windows: the language of the user interface that the user chose.
#include "platform/Locale.h"

#include <windows.h>

namespace platform {

std::string UserLocaleName() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? "ja" : "en"; }

}  // namespace platform
