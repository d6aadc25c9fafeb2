// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the folder pane's start-up folder: its three keys and the folder it opens with.
#include "core/StartFolder.h"

#include "core/SettingsStore.h"
#include "platform/FileSystem.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using core::kAppCurrent;
using core::kAppOld;

// Follows the folder pane's start-up folder through loading, saving and the choice of the folder
// to open. Loading first asks FolderPaneApplication which application to read, then takes the
// three keys from there, with the folder passed in as the default for both paths. Saving writes
// the same keys to the current application. The choice takes Dir_In when Dir_In_Yuko is true and
// OldDir_In otherwise, and falls back to the process folder when the path is not an existing
// folder. The load and save tests just compare text, so their paths need not exist.
const std::u16string kCurrent = u"/process/current";

TEST(StartFolderLoad, ReadsTheThreeKeysWithTheirDefaults) {
  struct Case {
    const char* name;
    // nullopt leaves the key out of the store, whereas an empty string is stored as a value.
    std::optional<std::u16string> dirIn, yuko, oldDirIn;
    core::StartFolderSettings expected;
  };
  // An absent Dir_In_Yuko gives true, but a text that does not convert gives false: the failed
  // read leaves the field as it was instead of applying the default.
  const Case cases[] = {
      {"empty store", std::nullopt, std::nullopt, std::nullopt, {kCurrent, true, kCurrent}},
      {"all stored", u"/fixed", u"False", u"/last", {u"/fixed", false, u"/last"}},
      {"Yuko as True", u"/fixed", u"True", std::nullopt, {u"/fixed", true, kCurrent}},
      {"Yuko as a number -1", std::nullopt, u"-1", u"/last", {kCurrent, true, u"/last"}},
      {"Yuko as 0", std::nullopt, u"0", u"/last", {kCurrent, false, u"/last"}},
      {"Yuko not a boolean keeps its value from before the load",
       u"/fixed",
       u"abc",
       u"/last",
       {u"/fixed", false, u"/last"}},
      {"empty texts are values", u"", u"True", u"", {u"", true, u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MemorySettings settings;
    if (c.dirIn) settings.Put(kAppCurrent, u"Dir_In", *c.dirIn);
    if (c.yuko) settings.Put(kAppCurrent, u"Dir_In_Yuko", *c.yuko);
    if (c.oldDirIn) settings.Put(kAppCurrent, u"OldDir_In", *c.oldDirIn);
    core::SettingsStore store(settings);
    const auto loaded = core::LoadStartFolder(store, core::FolderPaneApplication(store), kCurrent);
    EXPECT_EQ(loaded.Dir_In, c.expected.Dir_In);
    EXPECT_EQ(loaded.Dir_In_Yuko, c.expected.Dir_In_Yuko);
    EXPECT_EQ(loaded.OldDir_In, c.expected.OldDir_In);
  }
}

TEST(StartFolderLoad, TheFolderPaneProbeChoosesTheOlderLocation) {
  testsupport::MemorySettings settings;
  settings.Put(kAppCurrent, u"Dir_In", u"/current");
  settings.Put(kAppOld, u"Dir_In", u"/older");
  settings.Put(kAppOld, u"Dir_In_Yuko", u"False");
  core::SettingsStore store(settings);
  // The older location already holds a folder, yet it is ignored as long as its InDir_Left is
  // absent.
  EXPECT_EQ(core::LoadStartFolder(store, core::FolderPaneApplication(store), kCurrent).Dir_In, u"/current");

  // A number other than -9999 under this key switches the whole load, so the switch is read from
  // the older location along with the folder.
  settings.Put(kAppOld, u"InDir_Left", u"2400");
  const auto older = core::LoadStartFolder(store, core::FolderPaneApplication(store), kCurrent);
  EXPECT_EQ(older.Dir_In, u"/older");
  EXPECT_FALSE(older.Dir_In_Yuko);
}

TEST(StartFolderSave, WritesTheFixedFolderTheSwitchAndThePresentFolder) {
  const struct {
    bool yuko;
    std::u16string yukoText;
  } cases[] = {{true, u"True"}, {false, u"False"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yuko);
    testsupport::MemorySettings settings;
    core::SettingsStore store(settings);
    // The OldDir_In inside the settings is not what gets saved; the last argument, the present
    // folder, takes its place.
    ASSERT_TRUE(core::SaveStartFolder(store, {u"/fixed", c.yuko, u"/read at load"}, u"/now"));
    EXPECT_EQ(settings.Get(kAppCurrent, u"Dir_In"), u"/fixed");
    EXPECT_EQ(settings.Get(kAppCurrent, u"Dir_In_Yuko"), c.yukoText);
    EXPECT_EQ(settings.Get(kAppCurrent, u"OldDir_In"), u"/now");
  }

  testsupport::MemorySettings failing;
  // Lets one write through and fails the next, so the save must report false and OldDir_In must
  // not be stored.
  failing.failWritesAfter = 1;
  core::SettingsStore store(failing);
  EXPECT_FALSE(core::SaveStartFolder(store, {u"/fixed", true, u""}, u"/now"));
  EXPECT_FALSE(failing.Get(kAppCurrent, u"OldDir_In"));
}

TEST(StartFolderChoice, OpensAtTheChosenFolderOrTheProcessFolder) {
  testsupport::TempFolder temp;
  temp.MakeFolder(u"fixed");
  temp.MakeFolder(u"last");
  temp.Write(u"file.txt", "not a folder");
  const std::u16string fixed = temp.TextOf(u"fixed");
  const std::u16string last = temp.TextOf(u"last");
  // Deliberately not created, to stand for a folder that has disappeared.
  const std::u16string gone = temp.TextOf(u"gone");
  const std::u16string file = temp.TextOf(u"file.txt");
  // The parent of both folders differs from each of them, so a fallback cannot be mistaken for a
  // normal choice.
  const std::u16string current = temp.Text();

  struct Case {
    const char* name;
    core::StartFolderSettings settings;
    std::u16string expected;
  };
  const Case cases[] = {
      {"Yuko true opens at Dir_In", {fixed, true, last}, fixed},
      {"Yuko false opens at OldDir_In whatever Dir_In holds", {gone, false, last}, last},
      {"Dir_In gone: the process folder", {gone, true, last}, current},
      {"OldDir_In gone: the process folder", {fixed, false, gone}, current},
      {"Dir_In names a file: the process folder", {file, true, last}, current},
      {"Dir_In empty: the process folder", {u"", true, last}, current},
  };
  auto& fs = platform::Fs();
  // The folder test is passed in as a function; here it asks the real file system, which is why a
  // plain file is turned down.
  const core::FolderTest isFolder = [&fs](const std::u16string& path) { return fs.IsFolder(path); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(core::StartUpFolder(c.settings, current, isFolder), c.expected);
  }
}

TEST(StartFolderChoice, AFolderThatIsGoneFallsBackToTheCurrentFolderOfTheProcess) {
  testsupport::TempFolder temp;
  auto& fs = platform::Fs();
  // The current folder belongs to the whole process, so it is saved here and put back at the end
  // for the tests that run afterwards.
  const std::u16string before = fs.CurrentDir();
  ASSERT_TRUE(fs.SetCurrentDir(temp.Text()).ok());
  // Read back instead of using temp.Text(), because the system may spell the same folder
  // differently, for instance after resolving a symbolic link.
  const std::u16string current = fs.CurrentDir();
  // Called without a folder or a test, the function has to look up the process folder itself.
  EXPECT_EQ(core::StartUpFolder({temp.TextOf(u"gone"), true, u""}), current);
  temp.MakeFolder(u"here");
  EXPECT_EQ(core::StartUpFolder({u"", false, temp.TextOf(u"here")}), temp.TextOf(u"here"));
  // Leaves the temporary folder before temp is destroyed; Windows does not remove a folder that is
  // some process's current one.
  EXPECT_TRUE(fs.SetCurrentDir(before).ok());
}

}  // namespace
