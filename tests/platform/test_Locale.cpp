// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the user's locale name on POSIX: the variables in their order, LANGUAGE's first entry, empty ones passed.
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets the four locale variables to each row's values and checks which one decides the name.
// LANGUAGE is asked before LC_ALL, then LC_MESSAGES, then LANG.
TEST(UserLocaleName, TheFirstVariableSetDecides) {
  // A null means the variable is not set, "" that it is set but empty. With ":ja" the first entry
  // is empty, so LANG's C is the result, not ja.
  const struct {
    const char* language;
    const char* all;
    const char* messages;
    const char* lang;
    std::string name;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "ja_JP.UTF-8"},
      {nullptr, nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8"},
      {nullptr, "C", "en_US.UTF-8", "ja_JP.UTF-8", "C"},
      {"de:ja", "C", nullptr, "ja_JP.UTF-8", "de"},
      {"", "", "", "fr_FR", "fr_FR"},
      {":ja", nullptr, nullptr, "C", "C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Unsetting on null keeps values of an earlier row, or of the user's own environment, out of
    // this one.
    const auto set = [](const char* name, const char* value) {
      if (value) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    };
    set("LANGUAGE", c.language);
    set("LC_ALL", c.all);
    set("LC_MESSAGES", c.messages);
    set("LANG", c.lang);
    EXPECT_EQ(platform::UserLocaleName(), c.name);
  }
}

}  // namespace
