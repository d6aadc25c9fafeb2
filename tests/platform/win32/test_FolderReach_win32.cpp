// SPDX-License-Identifier: GPL-3.0-or-later
// Which folder a Windows path reaches without a link: one identity for its spellings, none through a junction or
// a symbolic link; and which paths are far off.
#include "platform/FolderReach.h"

#include "tests/platform/win32/Win32TestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace {

using platform::FolderWithoutLinks;
using testsupport::TempFolder;
using win32test::Extended;
using win32test::Wide;

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  }
  return text;
}

bool MakeFolderLink(const std::u16string& link, const std::u16string& target) {
  return CreateSymbolicLinkW(Extended(link).c_str(), Wide(target).c_str(),
                             SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
}

bool MakeUnixLink(const std::u16string& link, const std::u16string& target) {
  win32test::MakeUnixLink(link, target);
  return true;
}

// Whatever each kind left at the path, also where it leads nowhere (which the folder's clean-up would not undo).
void RemoveLink(const std::u16string& link) {
  RemoveDirectoryW(Extended(link).c_str());
  DeleteFileW(Extended(link).c_str());
  if (win32test::IsWine()) win32test::RemoveUnixLink(link);
}

// Spellings of one folder: one identity, that of no other folder; a path that is no folder: none.
TEST(FolderReachWin32, SpellingsOfOneFolderGiveOneIdentity) {
  TempFolder temp;
  temp.MakeFolder(u"Tree");
  temp.MakeFolder(u"Tree/Inner");
  temp.MakeFolder(u"Other");
  temp.Write(u"Tree/file.txt", "file");
  const std::u16string inner = temp.TextOf(u"Tree\\Inner");
  const std::optional<platform::FileId> id = FolderWithoutLinks(inner);
  ASSERT_TRUE(id) << "a folder of the temporary folder, reached without links";
  const struct {
    const char* name;
    std::u16string path;
  } same[] = {
      {"another letter case", Lower(inner)},
      {"the \\\\?\\ form", win32test::Text(Extended(inner))},
      {"a separator at its end", inner + u"\\"},
  };
  for (const auto& c : same) {
    SCOPED_TRACE(c.name);
    const std::optional<platform::FileId> again = FolderWithoutLinks(c.path);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *id);
  }
  const std::optional<platform::FileId> other = FolderWithoutLinks(temp.TextOf(u"Other"));
  ASSERT_TRUE(other);
  EXPECT_FALSE(*other == *id);
  const std::optional<platform::FileId> parent = FolderWithoutLinks(temp.TextOf(u"Tree"));
  ASSERT_TRUE(parent);
  EXPECT_FALSE(*parent == *id);
  EXPECT_FALSE(FolderWithoutLinks(temp.TextOf(u"Tree\\file.txt")));
  EXPECT_FALSE(FolderWithoutLinks(temp.TextOf(u"Tree\\Gone")));
  EXPECT_FALSE(FolderWithoutLinks(u"\\\\.\\NUL"));
}

// A folder reached through a junction or a symbolic link, as the last component or one on the way, has no
// identity: its files could be another folder's.
TEST(FolderReachWin32, ALinkOnTheWayGivesNothing) {
  TempFolder temp;
  temp.MakeFolder(u"Target");
  temp.MakeFolder(u"Target/Inner");
  const std::u16string target = temp.TextOf(u"Target");
  ASSERT_TRUE(FolderWithoutLinks(target + u"\\Inner"));
  const struct {
    const char* name;
    const char16_t* link;
    bool (*make)(const std::u16string&, const std::u16string&);
  } kinds[] = {
      {"junction", u"Junction", win32test::MakeJunction},
      {"symbolic link", u"Link", MakeFolderLink},
      {"symbolic link of the Unix side", u"Unix link", MakeUnixLink},
  };
  int made = 0;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::u16string link = temp.TextOf(kind.link);
    // Wine makes no junctions, and its symbolic link of the Windows side leads nowhere.
    if (!kind.make(link, target) || GetFileAttributesW(Extended(link + u"\\Inner").c_str()) == INVALID_FILE_ATTRIBUTES) {
      std::printf("a %s cannot be made here: not tried\n", kind.name);
      RemoveLink(link);
      continue;
    }
    ++made;
    EXPECT_FALSE(FolderWithoutLinks(link));
    EXPECT_FALSE(FolderWithoutLinks(link + u"\\Inner"));
    EXPECT_FALSE(FolderWithoutLinks(Lower(link) + u"\\Inner"));
    // The target itself is still reached without one.
    EXPECT_TRUE(FolderWithoutLinks(target + u"\\Inner"));
    RemoveLink(link);
  }
  if (made == 0) GTEST_SKIP() << "no link of any kind can be made on this system";
}

TEST(FolderReachWin32, NetworkPathsAreFar) {
  TempFolder temp;
  EXPECT_FALSE(platform::FolderIsFar(temp.Text()));
  // Told by the form alone, with no server asked.
  EXPECT_TRUE(platform::FolderIsFar(u"\\\\server\\share\\folder"));
  EXPECT_TRUE(platform::FolderIsFar(u"\\\\?\\UNC\\server\\share"));
  EXPECT_FALSE(platform::FolderIsFar(u"\\\\.\\NUL"));
}

}  // namespace
