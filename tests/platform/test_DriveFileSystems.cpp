// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the POSIX file system layer on NTFS and exFAT images mounted through their FUSE drivers on a loop
// device: short names as Windows sets them, and folders that ignore letter case.
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/posix/FolderCase.h"
#include "tests/support/ImageMount.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

namespace {

using platform::Fs;
using platform::posix::CachedFolderCase;
using platform::posix::FolderCase;
using testsupport::ImageKind;
using testsupport::ImageMount;

std::string Native(const std::u16string& text) { return platform::NativeFromText(text); }

std::map<std::string, std::string> Contents(const ImageMount& mount) {
  std::map<std::string, std::string> contents;
  for (const auto& item : std::filesystem::directory_iterator(mount.Path())) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    contents[item.path().filename().string()] =
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return contents;
}

// ntfs-3g shows a DOS name as a second link of the same inode, which the folder does not list: the name SFN
// gives is the file's own entry, never another file's.
TEST(NtfsFileSystem, ADosNameIsTheFilesOwnEntry) {
  MORVANE2_IMAGE_MOUNT_OR_SKIP(mount, ImageKind::Ntfs);
  mount.Write(u"Long File Name.txt", "long");
  mount.Write(u"Another Long.txt", "another");
  mount.Write(u"readme.txt", "readme");
  ASSERT_TRUE(mount.SetDosName(u"Long File Name.txt", "LONGFI~1.TXT"));
  ASSERT_TRUE(mount.SetDosName(u"Another Long.txt", "ANOTHE~1.TXT"));

  EXPECT_EQ(Fs().ShortPath(mount.TextOf(u"Long File Name.txt")), mount.TextOf(u"LONGFI~1.TXT"));
  const auto alias = Fs().Lookup(mount.TextOf(u"LONGFI~1.TXT"));
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->links, 2u);  // the alias counts as a link, which is what hid it before
  const struct {
    const char* what;
    std::u16string a, b;
    bool same;
  } cases[] = {
      {"the long name and its DOS name", u"Long File Name.txt", u"LONGFI~1.TXT", true},
      {"the DOS name and its long name", u"LONGFI~1.TXT", u"Long File Name.txt", true},
      {"another file's DOS name", u"Long File Name.txt", u"ANOTHE~1.TXT", false},
      {"another file", u"Long File Name.txt", u"readme.txt", false},
      {"a spelling ntfs-3g does not find", u"readme.txt", u"README.TXT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Fs().SameEntry(mount.TextOf(c.a), mount.TextOf(c.b)), c.same);
  }
  // ntfs-3g keeps POSIX names, which tell case apart; the type fuseblk alone does not say so.
  EXPECT_EQ(CachedFolderCase(mount.Path().string()), FolderCase::TellsApart);
  EXPECT_EQ(Fs().EntryName(mount.TextOf(u"readme.txt")), u"readme.txt");

  // Onto the alias the rename is refused as taken, and the seam calls it the file's own entry: the step then
  // goes through the temporary name.
  EXPECT_EQ(Fs().RenameNoReplace(mount.TextOf(u"Long File Name.txt"), mount.TextOf(u"LONGFI~1.TXT")).error, EEXIST);
  const std::map<std::string, std::string> before = {
      {"Long File Name.txt", "long"}, {"Another Long.txt", "another"}, {"readme.txt", "readme"}};
  EXPECT_EQ(Contents(mount), before);
}

// exfat-fuse gives each spelling its own inode number: the folder is asked once whether it ignores case, and a
// case-only change is the file's own entry while a file of another name in other letters is not.
TEST(ExfatFileSystem, TheFolderDecidesOnceThatItIgnoresCase) {
  MORVANE2_IMAGE_MOUNT_OR_SKIP(mount, ImageKind::Exfat);
  mount.Write(u"readme.txt", "readme");
  mount.Write(u"other.txt", "other");
  EXPECT_EQ(CachedFolderCase(mount.Path().string()), FolderCase::Ignores);
  EXPECT_TRUE(Fs().SameEntry(mount.TextOf(u"readme.txt"), mount.TextOf(u"README.TXT")));
  EXPECT_FALSE(Fs().SameEntry(mount.TextOf(u"readme.txt"), mount.TextOf(u"OTHER.TXT")));
  EXPECT_EQ(Fs().RenameNoReplace(mount.TextOf(u"other.txt"), mount.TextOf(u"README.TXT")).error, EEXIST);
  const std::map<std::string, std::string> both = {{"readme.txt", "readme"}, {"other.txt", "other"}};
  EXPECT_EQ(Contents(mount), both);

  // Unmounted, the same path is a folder of the temporary file system, which tells case apart: the decision
  // kept for it goes with the mount.
  const std::string mountPoint = mount.Path().string();
  mount.Unmount();
  EXPECT_EQ(CachedFolderCase(mountPoint), FolderCase::TellsApart);
}

// The stored spelling comes from one listing kept per folder: this process's renames update it, and another
// program's change shows within two seconds (exfat-fuse leaves the folder's times as they were).
TEST(ExfatFileSystem, EntryNameFollowsRenamesOfThisAndOtherPrograms) {
  MORVANE2_IMAGE_MOUNT_OR_SKIP(mount, ImageKind::Exfat);
  mount.Write(u"readme.txt", "readme");
  mount.Write(u"other.txt", "other");
  EXPECT_EQ(Fs().EntryName(mount.TextOf(u"README.TXT")), u"readme.txt");

  ASSERT_TRUE(Fs().RenameNoReplace(mount.TextOf(u"readme.txt"), mount.TextOf(u"readme.tmp")).ok());
  ASSERT_TRUE(Fs().RenameNoReplace(mount.TextOf(u"readme.tmp"), mount.TextOf(u"README.TXT")).ok());
  EXPECT_EQ(Fs().EntryName(mount.TextOf(u"readme.txt")), u"README.TXT");

  ASSERT_EQ(std::rename(Native(mount.TextOf(u"other.txt")).c_str(), Native(mount.TextOf(u"Other.tmp")).c_str()), 0);
  ASSERT_EQ(std::rename(Native(mount.TextOf(u"Other.tmp")).c_str(), Native(mount.TextOf(u"Other.TXT")).c_str()), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(Fs().EntryName(mount.TextOf(u"other.txt")), u"Other.TXT");
}

}  // namespace
