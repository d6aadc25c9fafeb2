// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the name functions bound to the real file system: canonical long path, open check, short name.
#include "core/FileNames.h"
#include "platform/Text.h"
#include "tests/support/FatMount.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>

namespace {

using testsupport::FatMount;
using testsupport::FuseChecks;
using testsupport::TempFolder;

TEST(FileNames, LongPathGetOnTheLocalFileSystem) {
  TempFolder dir;
  dir.MakeFolder(u"Sub Dir");
  dir.Write(u"Sub Dir/Readme.txt", "r");
  const struct {
    std::u16string path;
    std::u16string expected;
  } cases[] = {
      {dir.TextOf(u"Sub Dir/Readme.txt"), dir.TextOf(u"Sub Dir/Readme.txt")},
      {dir.TextOf(u"Sub Dir/"), dir.TextOf(u"Sub Dir")},
      {dir.TextOf(u"SUB DIR/Readme.txt"), u""},  // another spelling names nothing on a case-sensitive file system
      {dir.TextOf(u"Sub Dir/missing.txt"), u""},
      {u"/", u"/"},
      {u"relative/Readme.txt", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf8FromText(c.path));
    EXPECT_EQ(core::LongPathGet(c.path), c.expected);
  }
}

TEST(FileNames, FileOpenCheckTakesReadableFilesOnly) {
  TempFolder dir;
  dir.Write(u"a.txt", "a");
  dir.MakeFolder(u"folder");
  EXPECT_TRUE(core::FileOpenCheck(dir.TextOf(u"a.txt")));
  EXPECT_FALSE(core::FileOpenCheck(dir.TextOf(u"folder")));
  EXPECT_FALSE(core::FileOpenCheck(dir.TextOf(u"missing.txt")));
}

// Without short names on the file system, an 8.3 name is its own short name (upper-cased) and a long name has
// none; the folder keeps the given spelling.
TEST(FileNames, SfnNameGetWithoutShortNamesOnTheFileSystem) {
  TempFolder dir;
  dir.MakeFolder(u"long folder name");
  dir.Write(u"long folder name/readme.txt", "r");
  dir.Write(u"long folder name/Long File Name.txt", "l");
  dir.Write(u"long folder name/noext", "n");
  const struct {
    std::u16string name;
    std::u16string expected;
  } cases[] = {
      {u"readme.txt", dir.TextOf(u"long folder name/README.TXT")},
      {u"noext", dir.TextOf(u"long folder name/NOEXT")},
      {u"Long File Name.txt", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf8FromText(c.name));
    EXPECT_EQ(core::SfnNameGet(dir.TextOf(u"long folder name/" + c.name)), c.expected);
  }
}

TEST(FileNames, LongPathGetGivesTheStoredSpellingOnFat) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run([&](FuseChecks& check) {
    mkdir(platform::NativeFromText(mount.TextOf(u"Sub")).c_str(), 0755);
    std::ofstream(platform::NativeFromText(mount.TextOf(u"Sub/readme.txt"))) << "r";
    check.ExpectEq(core::LongPathGet(mount.TextOf(u"SUB/README.TXT")), mount.TextOf(u"Sub/readme.txt"),
                   "LongPathGet of another spelling");
    check.ExpectEq(core::LongPathGet(mount.TextOf(u"sub/missing.txt")), u"", "LongPathGet of a missing file");
    check.ExpectEq(core::SfnNameGet(mount.TextOf(u"sub/readme.txt")), mount.TextOf(u"sub/README.TXT"),
                   "SfnNameGet of an 8.3 name");
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

}  // namespace
