// SPDX-License-Identifier: GPL-3.0-or-later
// One spelling per file: "." and ".." components and doubled separators resolved against the real folders, and
// the system's error texts.
#include "platform/ResolvedPath.h"

#include "platform/SysError.h"
#include "platform/Text.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::ResolvedPath;
using testsupport::TempFolder;

// Checks that different spellings of a path resolve to one, against real folders and links made in
// a temporary folder, and that error numbers turn into the system's texts. A folder that ".."
// steps out of must exist, or the result is empty; a last name that does not exist is kept as it
// stands, so a path for a file still to be made can be resolved.
TEST(ResolvedPath, DotsAndDoubledSeparatorsGiveOneSpelling) {
  TempFolder top;
  top.MakeFolder(u"a");
  top.Write(u"a/f.txt", "f");
  const std::u16string base = top.Text();
  const std::u16string expected = top.TextOf(u"a/f.txt");
  const struct {
    const char* name;
    std::u16string path;
    std::u16string resolved;
  } cases[] = {
      {"plain, untouched", base + u"/a/f.txt", expected},
      {"dot", base + u"/a/./f.txt", expected},
      {"dot dot", base + u"/a/../a/f.txt", expected},
      {"doubled separator", base + u"/a//f.txt", expected},
      {"trailing separator", base + u"/a/", top.TextOf(u"a")},
      {"dot dot to the root", u"/../..", u"/"},
      {"a missing folder that dot dot steps out of", base + u"/missing/../a/f.txt", u""},
      {"a missing last name stays", base + u"/a/./gone.txt", top.TextOf(u"a/gone.txt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolvedPath(c.path), c.resolved);
  }
}

// ".." is the parent of the real folder, as the kernel sees it; the last component, a symbolic link to rename,
// is never resolved.
TEST(ResolvedPath, DotDotStepsOutOfTheRealFolderAndTheLastNameStays) {
  TempFolder top;
  top.MakeFolder(u"real");
  top.MakeFolder(u"real/inner");
  top.Write(u"real/f.txt", "f");
  fs::create_symlink(top.NativeOf(u"real/inner"), top.NativeOf(u"shortcut"));
  fs::create_symlink("f.txt", top.NativeOf(u"real/link.txt"));
  // Stepping out through a link gives the real folder's path, so the expected path must be
  // canonical too, in case the temporary folder itself lies behind a link.
  const std::u16string realTop = platform::TextFromNative(fs::canonical(top.Path()).string());
  // The link leads to real/inner, whose parent is real, so the result is real/f.txt. Cutting
  // "shortcut/.." out of the text would give f.txt in the top folder, which does not exist.
  EXPECT_EQ(ResolvedPath(top.TextOf(u"shortcut/../f.txt")), realTop + u"/real/f.txt");
  EXPECT_EQ(ResolvedPath(top.TextOf(u"real/./link.txt")), top.TextOf(u"real/link.txt"));
}

TEST(ResolvedPath, ARelativePathIsTakenAgainstTheCurrentFolder) {
  TempFolder top;
  top.Write(u"f.txt", "f");
  const fs::path before = fs::current_path();
  fs::current_path(top.Path());
  const std::u16string resolved = ResolvedPath(u"./f.txt");
  // The current folder belongs to the whole process, so it is put back before the check, and later
  // tests start where this one did.
  fs::current_path(before);
  EXPECT_EQ(resolved, platform::TextFromNative((fs::canonical(top.Path()) / "f.txt").string()));
}

TEST(ErrorText, SaysWhatTheSystemSays) {
  EXPECT_TRUE(platform::ErrorText(0).empty());
  EXPECT_EQ(platform::ErrorText(ENOENT), u"No such file or directory");
  EXPECT_EQ(platform::ErrorText(EEXIST), u"File exists");
  EXPECT_TRUE(platform::IsExistsError(platform::ExistsError()));
  // A number the system does not know must still give some text, so that only 0, no error, comes
  // out empty.
  EXPECT_FALSE(platform::ErrorText(123456).empty());
}

}  // namespace
