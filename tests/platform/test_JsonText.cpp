// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the JSON forms of texts and names: escapes, and the bytes of a name that is not text.
#include "platform/JsonText.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonText, StringsEscapeWhatJsonMust) {
  const struct {
    std::u16string text;
    std::string json;
  } cases[] = {
      {u"plain.txt", "\"plain.txt\""},
      {u"a\"b\\c", "\"a\\\"b\\\\c\""},
      {u"tab\there\nline\x1B", "\"tab\\u0009here\\u000aline\\u001b\""},
      {u"日本語\U0001F600", "\"日本語\xF0\x9F\x98\x80\""},
      {u"lone \xDCFF", "\"lone \\udcff\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(platform::JsonString(c.text), c.json);
  }
}

TEST(JsonText, ANameThatIsNotTextComesAsItsBytes) {
  EXPECT_EQ(platform::JsonName(u"a.txt"), "\"a.txt\"");
#ifdef _WIN32
  // A lone surrogate in a UTF-16 name: its code units, low byte first.
  EXPECT_EQ(platform::JsonName(u"a\xD800"), "{\"bytes\": \"610000d8\"}");
#else
  const std::u16string name = platform::TextFromNative("N\xFF.txt");
  EXPECT_EQ(platform::JsonName(name), "{\"bytes\": \"4eff2e747874\"}");
#endif
}

}  // namespace
