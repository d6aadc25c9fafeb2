// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the texts the user reads, chosen once at start-up from the user's locale.
#pragma once

#include <string_view>

namespace core {

enum class Language {
  Japanese,  // the program's own texts, exactly as they have always been
  English,
};

// What a locale name gives: the language of the message tables, the window and the run log, and that of the
// CLI's help and errors. Japanese ("ja", "ja_JP.UTF-8") is Japanese everywhere; C, POSIX or nothing keeps what
// the program always showed (the tables in Japanese, the CLI's own texts in English); any other is English.
struct LanguageChoice {
  Language texts = Language::Japanese;
  Language cli = Language::English;
};
LanguageChoice ChooseLanguage(std::string_view localeName);

// The language that the message tables answer in; Japanese until start-up sets another.
void SetTextLanguage(Language language);
Language TextLanguage();

}  // namespace core
