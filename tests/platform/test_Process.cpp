// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the process's argument text and program folder on POSIX.
#include "platform/Process.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Checks how argv becomes one line of text and which folder ProgramDir names. Join builds an argv
// as main receives it: pointers into its own copies of the strings, then a null that the count
// leaves out, so two strings give a count of 2. The program's own name does not appear in the
// text, and an argument with a blank comes in double quotes.
std::u16string Join(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return platform::ArgumentText(static_cast<int>(argv.size() - 1), argv.data());
}

TEST(ArgumentText, JoinsTheArgumentsSoThatTheSplitKeepsEachPath) {
  const struct {
    const char* name;
    std::vector<std::string> argv;
    std::u16string expected;
  } cases[] = {
      {"NoArguments", {"morvane2"}, u""},
      {"One", {"morvane2", "/U"}, u"/U"},
      {"Several", {"morvane2", "/a/x.txt", "/b/y.txt"}, u"/a/x.txt /b/y.txt"},
      {"BlankInside", {"morvane2", "/My Docs/a b.txt", "/c.txt"}, u"\"/My Docs/a b.txt\" /c.txt"},
      {"OnlyABlank", {"morvane2", "/ "}, u"\"/ \""},
      {"EmptyArgument", {"morvane2", "/a", "", "/b"}, u"/a  /b"},
      {"TabIsNoBlank", {"morvane2", "/a\tb"}, u"/a\tb"},
      {"Japanese", {"morvane2", "/データ/ファイル.txt"}, u"/データ/ファイル.txt"},
      {"NotUtf8", {"morvane2", "/\xFF.txt"}, u"/\xDCFF.txt"},
      // A double quote is passed on as it is (the split takes it literally inside a token).
      {"QuoteInside", {"morvane2", "/a\"b"}, u"/a\"b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Join(c.argv), c.expected);
  }
}

TEST(ArgumentText, TakesARelativeArgumentAgainstTheCurrentFolder) {
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(Join({"morvane2", "readme.txt", "/b.txt"}), platform::TextFromNative(cwd + "/readme.txt") + u" /b.txt");
  // The quotes go around the whole absolute path, the folder included, not just the part that
  // holds the blank.
  EXPECT_EQ(Join({"morvane2", "sub dir/a.txt"}), u"\"" + platform::TextFromNative(cwd + "/sub dir/a.txt") + u"\"");
}

TEST(ProgramDir, IsTheFolderOfThisTestProgram) {
  const std::filesystem::path folder(platform::NativeFromText(platform::ProgramDir()));
  EXPECT_TRUE(folder.is_absolute());
  // The folder comes without a separator at its end, so a file name needs one put before it.
  EXPECT_NE(platform::ProgramDir().back(), u'/');
  // This is the test program's own file name; if the program is built under another name, this
  // line must follow.
  EXPECT_TRUE(std::filesystem::exists(folder / "platform_Process"));
}

}  // namespace
