// SPDX-License-Identifier: GPL-3.0-or-later
// The user's language from the locale variables.
#include "platform/Locale.h"

#include <cstdlib>
#include <string_view>

namespace platform {

std::string UserLocaleName() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || *value == '\0') continue;
    // LANGUAGE is a list by preference, "ja:en"; its first entry is the one wanted.
    const std::string_view text(value);
    const std::string_view first = text.substr(0, text.find(':'));
    if (!first.empty()) return std::string(first);
  }
  return {};
}

}  // namespace platform
