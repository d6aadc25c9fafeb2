// SPDX-License-Identifier: GPL-3.0-or-later
// The run's long-path cache: the same paths as LongPathGet on real files, one name lookup per file in a folder.
#include "core/FileNames.h"

#include "names/PathStyle.h"
#include "platform/Text.h"
#include "tests/support/ForwardingFs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::TempFolder;

// Counts the name lookups and passes them on to the real file system.
class CountingFs : public testsupport::ForwardingFs {
public:
  std::optional<std::u16string> EntryName(const std::u16string& path) override {
    ++lookups;
    return Real().EntryName(path);
  }
  int lookups = 0;
};

TEST(LongPathCache, GivesWhatLongPathGetGivesWithOneLookupPerFileOfAFolder) {
  TempFolder folder;
  folder.MakeFolder(u"Sub");
  folder.Write(u"a.txt", "a");
  folder.Write(u"b.txt", "b");
  folder.Write(u"Sub/c.txt", "c");
  CountingFs counting;
  const platform::ScopedFileSystem scoped(counting);
  core::LongPathCache cache;
  for (const std::u16string name : {u"a.txt", u"Sub/c.txt", u"b.txt", u"missing.txt", u"Gone/a.txt"}) {
    SCOPED_TRACE(platform::Utf8FromText(name));
    const std::u16string path = folder.TextOf(name);
    EXPECT_EQ(cache.Get(path), core::LongPathGet(path));
  }
  EXPECT_EQ(cache.Get(folder.TextOf(u"missing.txt")), u"");

  // The folder of the path before is not looked up again.
  cache.Get(folder.TextOf(u"a.txt"));
  counting.lookups = 0;
  cache.Get(folder.TextOf(u"b.txt"));
  EXPECT_EQ(counting.lookups, 1);

  // A name that need not exist, in the folder's long form; nothing where the folder itself is missing.
  const std::u16string longFolder = core::LongPathGet(folder.TextOf(u"Sub"));
  EXPECT_EQ(cache.InLongFolder(folder.TextOf(u"Sub/new.txt")),
            longFolder + names::Separator(names::NativeStyle) + u"new.txt");
  EXPECT_EQ(cache.InLongFolder(folder.TextOf(u"Gone/new.txt")), u"");
}

}  // namespace
