// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the texts the user reads.
#include "core/res/Language.h"

#include <atomic>

namespace core {

namespace {

// Set once before any window or run starts; atomic so that the journal's threads may read it too.
std::atomic<Language> g_textLanguage{Language::Japanese};

}  // namespace

LanguageChoice ChooseLanguage(std::string_view localeName) {
  // "ja_JP.UTF-8@variant": the language is what comes before the territory, the code set and the modifier.
  const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@-"));
  if (language == "ja") return {Language::Japanese, Language::Japanese};
  if (language.empty() || language == "C" || language == "POSIX") return {Language::Japanese, Language::English};
  return {Language::English, Language::English};
}

void SetTextLanguage(Language language) { g_textLanguage.store(language); }

Language TextLanguage() { return g_textLanguage.load(); }

}  // namespace core
