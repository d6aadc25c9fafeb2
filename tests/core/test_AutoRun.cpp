// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of start-up: the "/U" switch, the silent run and the batch behind it, on real files.
#include "core/AutoRun.h"

#include "core/Session.h"
#include "core/journal/JournalRunLog.h"
#include "platform/Text.h"
#include "tests/core/FaultFs.h"
#include "tests/core/JournalHome.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using core::kAppCurrent;
using core::kAppOld;
using testsupport::TempFolder;

const std::u16string kDone = u"全て終了しました";
const std::u16string kFailed = u"　ファイル名を変更できませんでした";

// Counts the calls of Flush, which MemorySettings alone does not tell, so a test can show whether
// the settings were pushed out.
class CountingSettings : public testsupport::MemorySettings {
public:
  bool Flush() override {
    ++flushes;
    return true;
  }
  int flushes = 0;
};

struct Fixture {
  // Members are built in the order they are declared, so ui and settings must stay above session,
  // which is constructed from them.
  Fixture() : session(ui, settings) {}
  // Writes the files and returns their paths joined by blanks, without quotes, so the result works
  // as a command line only for names that hold no blank. Each content is made from the length of
  // the text so far: the first file gets "content 0" and later ones larger numbers, so contents
  // stay distinct and identify a file after its rename.
  std::u16string Paths(std::initializer_list<const char16_t*> names) {
    std::u16string text;
    for (const auto* name : names) {
      folder.Write(name, "content " + std::to_string(text.size()));
      if (!text.empty()) text += u" ";
      text += folder.TextOf(name);
    }
    return text;
  }
  std::vector<std::u16string> LogLines() const {
    std::vector<std::u16string> lines;
    for (int i = 0; i < session.log.Count(); ++i) lines.push_back(session.log.Line(i));
    return lines;
  }
  coretest::JournalHome journals;  // runs of earlier tests leave no journals for "/U" to ask about
  TempFolder folder;
  testsupport::RecordingUi ui;
  CountingSettings settings;
  core::Session session;
};

TEST(StartUp, UninstallOnYesDeletesOnlyTheProgramsSectionAndEnds) {
  Fixture f;
  f.settings.Put(kAppCurrent, u"Auto", u"True");
  // Put into the map directly because this key lies in another section, which the uninstall has to
  // leave alone.
  f.settings.values[{kAppCurrent, u"OtherProgram", u"Key"}] = u"kept";
  f.settings.Put(kAppOld, u"Version", u"1.01");
  f.session.argumentText = u"/u";
  f.ui.answer = true;

  EXPECT_EQ(core::StartUp(f.session), core::StartUpResult::EndProgram);
  EXPECT_EQ(f.ui.questions, std::vector<std::u16string>{u"Morvane2で使用したレジストリを全て削除します"});
  EXPECT_EQ(f.settings.Get(kAppCurrent, u"Auto"), std::nullopt);
  EXPECT_EQ(f.settings.values.count({kAppCurrent, u"OtherProgram", u"Key"}), 1u);
  EXPECT_EQ(f.settings.Get(kAppOld, u"Version"), u"1.01");
  // One flush after the deletion; the test for the answer No expects none.
  EXPECT_EQ(f.settings.flushes, 1);
  EXPECT_FALSE(f.session.options.Auto);  // the Options were never loaded
}

TEST(StartUp, UninstallOnNoChangesNothing) {
  Fixture f;
  f.settings.Put(kAppCurrent, u"Auto", u"True");
  // A copy of the whole store, so that a change to any key would show.
  const auto before = f.settings.values;
  f.session.argumentText = u"/U";
  f.ui.answer = false;
  EXPECT_EQ(core::StartUp(f.session), core::StartUpResult::EndProgram);
  EXPECT_EQ(f.ui.questions.size(), 1u);
  EXPECT_EQ(f.settings.values, before);
  EXPECT_EQ(f.settings.flushes, 0);
  EXPECT_EQ(f.settings.writes, 0);
}

// The question is asked only when the switch is the entire argument text. With " x" behind it, the
// text counts as paths, the options are loaded and the windows open.
TEST(StartUp, TheSwitchWithMoreTextIsNoSwitch) {
  Fixture f;
  f.session.argumentText = u"/U x";
  EXPECT_EQ(core::StartUp(f.session), core::StartUpResult::Windowed);
  EXPECT_TRUE(f.ui.questions.empty());
  EXPECT_EQ(f.session.options.AutoExe, 2);  // loaded
}

TEST(StartUp, TheSilentRunRenamesWithAutoExeCopiesTheLogAndSavesNothing) {
  Fixture f;
  f.settings.Put(kAppCurrent, u"Auto", u"True");
  f.settings.Put(kAppCurrent, u"AutoExe", u"0");
  f.session.argumentText = f.Paths({u"one.txt", u"two.txt"});
  // Set beforehand to show that the run clears a cancel left over from earlier.
  f.session.blnCancel = true;
  std::vector<std::string> calls;
  core::AutoRunHooks hooks;
  // The hooks note the value of gblnAutoRun at the moment they are called, which proves that the
  // flag is already set when the panes load and still set when they unload.
  hooks.loadPanes = [&] { calls.push_back(f.session.gblnAutoRun ? "load hidden" : "load shown"); };
  hooks.unloadPanes = [&] { calls.push_back(f.session.gblnAutoRun ? "unload hidden" : "unload shown"); };

  EXPECT_EQ(core::StartUp(f.session, hooks), core::StartUpResult::EndProgram);
  EXPECT_EQ(calls, (std::vector<std::string>{"load hidden", "unload hidden"}));
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"ONE.TXT", u"TWO.TXT"}));
  const auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[8], u"変更 2件　変更なし 0件　失敗 0件");
  EXPECT_EQ(lines.back(), kDone);
  // The copy carries the tally with the rest of the log.
  EXPECT_EQ(f.ui.clipboard, f.session.log.Text());
  EXPECT_EQ(f.ui.clipboardSets, 1);
  EXPECT_FALSE(f.session.blnCancel);
  // Filling the store with Put does not count as a write, so 0 means that StartUp itself wrote
  // nothing.
  EXPECT_EQ(f.settings.writes, 0);
  EXPECT_EQ(f.settings.flushes, 0);
  EXPECT_EQ(f.session.renamed.Count(), 2);
}

#ifndef _WIN32
// Journals other users could have written are not read, and a run does not keep its journal there: the silent run
// says both in message boxes, as the window does, and renames nothing.
TEST(StartUp, TheSilentRunShowsTheJournalRefusal) {
  Fixture f;
  const coretest::JournalHome& home = f.journals;
  // The folder must exist before its permissions can be opened to everybody, and it must be open
  // before StartUp looks for journals.
  std::filesystem::create_directories(platform::NativeFromText(home.Folder()));
  std::filesystem::permissions(platform::NativeFromText(home.Folder()), std::filesystem::perms::all);
  f.settings.Put(kAppCurrent, u"Auto", u"True");
  f.session.argumentText = f.Paths({u"one.txt"});
  EXPECT_EQ(core::StartUp(f.session), core::StartUpResult::EndProgram);
  // The first message comes from reading old journals, the second from the run that would have
  // kept its own there.
  ASSERT_EQ(f.ui.messages.size(), 2u);
  EXPECT_EQ(f.ui.messages[0], core::RecoveryRefusalMessage(f.session.recovered));
  EXPECT_NE(f.ui.messages[0].find(home.Folder()), std::u16string::npos);
  EXPECT_EQ(f.folder.Names(), std::vector<std::u16string>{u"one.txt"});
  // Takes the rights of group and others away again before the fixture removes the folder.
  std::filesystem::permissions(platform::NativeFromText(home.Folder()), std::filesystem::perms::owner_all);
}
#endif

// A second start hands its paths to the window already open, but only a windowed start with paths does.
TEST(StartUp, OnlyAWindowedStartWithPathsHandsThemOver) {
  struct Case {
    const char* name;
    bool autoOn;
    bool withPaths;
    bool taken;  // what the window already open answers
    bool asked;
    core::StartUpResult result;
  };
  // In the rows without paths and with automatic execution, the open window would accept, yet the
  // hook must not be called. That separates "not asked" from "asked and refused", where the start
  // goes on to its own windows.
  const Case cases[] = {
      {"taken by the open window", false, true, true, true, core::StartUpResult::EndProgram},
      {"no window open", false, true, false, true, core::StartUpResult::Windowed},
      {"no paths", false, false, true, false, core::StartUpResult::Windowed},
      {"automatic execution runs silently", true, true, true, false, core::StartUpResult::EndProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    if (c.autoOn) f.settings.Put(kAppCurrent, u"Auto", u"True");
    if (c.withPaths) f.session.argumentText = f.Paths({u"one.txt"});
    bool asked = false;
    core::AutoRunHooks hooks;
    hooks.handOver = [&] {
      asked = true;
      return c.taken;
    };
    EXPECT_EQ(core::StartUp(f.session, hooks), c.result);
    EXPECT_EQ(asked, c.asked);
    // Handed over, the file is neither renamed here nor in this start's list.
    if (c.asked && c.taken) {
      EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"one.txt"}));
      EXPECT_EQ(f.session.targets.Count(), 0);
    }
  }
}

// AutoExe is not set, so its default of 2 applies, which turns ONE.TXT into one.txt.
TEST(StartUp, WithoutAutoLogTheClipboardIsLeftAlone) {
  Fixture f;
  f.settings.Put(kAppCurrent, u"Auto", u"True");
  f.settings.Put(kAppCurrent, u"AutoLog", u"False");
  f.session.argumentText = f.Paths({u"ONE.TXT"});
  EXPECT_EQ(core::StartUp(f.session), core::StartUpResult::EndProgram);
  EXPECT_EQ(f.ui.clipboardSets, 0);
  EXPECT_EQ(f.folder.Names(), std::vector<std::u16string>{u"one.txt"});
}

TEST(StartUp, ASilentRunThatFindsNoFileFallsThroughToTheWindows) {
  Fixture f;
  f.settings.Put(kAppCurrent, u"Auto", u"True");
  // TextOf only builds the path; the file is never written, so the split finds nothing to add.
  f.session.argumentText = f.folder.TextOf(u"missing.txt");
  int loads = 0;
  int unloads = 0;
  core::AutoRunHooks hooks{[&] { ++loads; }, [&] { ++unloads; }, {}};
  EXPECT_EQ(core::StartUp(f.session, hooks), core::StartUpResult::Windowed);
  // The flag has to be off again, or the windows that follow would behave as in a silent run.
  EXPECT_FALSE(f.session.gblnAutoRun);
  EXPECT_EQ(f.session.log.Count(), 0);
  EXPECT_EQ(f.session.targets.Count(), 0);
  // The panes are loaded before the run knows that it has no files, so they must also be unloaded
  // once.
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(unloads, 1);
}

// The silent run needs both Auto and arguments; each block leaves one of them out. The second also
// shows that the panes are not even loaded when there is no argument text.
TEST(StartUp, WithAutoOffOrNoArgumentsNothingIsRenamed) {
  {
    Fixture f;
    f.session.argumentText = f.Paths({u"one.txt"});
    EXPECT_EQ(core::StartUp(f.session), core::StartUpResult::Windowed);
    EXPECT_EQ(f.folder.Names(), std::vector<std::u16string>{u"one.txt"});
  }
  {
    Fixture f;
    f.settings.Put(kAppCurrent, u"Auto", u"True");
    int loads = 0;
    core::AutoRunHooks hooks{[&] { ++loads; }, {}, {}};
    EXPECT_EQ(core::StartUp(f.session, hooks), core::StartUpResult::Windowed);
    EXPECT_EQ(loads, 0);
  }
}

TEST(StartUp, AnAutoExeOutsideTheModesLogsAFailureForEveryFile) {
  Fixture f;
  f.settings.Put(kAppCurrent, u"Auto", u"True");
  f.settings.Put(kAppCurrent, u"AutoExe", u"9");
  f.session.argumentText = f.Paths({u"one.txt", u"two.txt"});
  EXPECT_EQ(core::StartUp(f.session), core::StartUpResult::EndProgram);
  const auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], kFailed);
  EXPECT_EQ(lines[2], u"　正しいファイル名になりません");
  EXPECT_EQ(lines[4], kFailed);
  EXPECT_EQ(lines[5], u"　正しいファイル名になりません");
  EXPECT_EQ(lines[6], u"変更 0件　変更なし 0件　失敗 2件");
  EXPECT_EQ(lines[7], kDone);
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"one.txt", u"two.txt"}));
}

TEST(StartUp, MoreThan1000FilesShowTheMessageOnceAndRenameNothing) {
  Fixture f;
  f.settings.Put(kAppCurrent, u"Auto", u"True");
  std::u16string text;
  // Counts from 0 to 1000, which is one file more than the limit of 1000.
  for (int i = 0; i < 1001; ++i) {
    const std::string digits = std::to_string(i);
    // Widening char by char is enough here because decimal digits are ASCII.
    std::u16string name(digits.begin(), digits.end());
    name = u"f" + name + u".txt";
    f.folder.Write(name, digits);
    text += f.folder.TextOf(name) + u" ";
  }
  f.session.argumentText = text;
  EXPECT_EQ(core::StartUp(f.session), core::StartUpResult::Windowed);
  EXPECT_EQ(f.ui.messages.size(), 1u);
  // The list is emptied rather than cut at 1000, so no part of the files gets renamed.
  EXPECT_EQ(f.session.targets.Count(), 0);
  EXPECT_EQ(f.session.log.Count(), 0);
  EXPECT_EQ(f.folder.Names().front(), u"f0.txt");
}

TEST(AllFileExe, RenamesEveryEntryKeepsTheListAndClosesTheLog) {
  Fixture f;
  // The returned text is not used: "Long Name.txt" holds a blank and would split in two, so the
  // entries are added one by one below.
  f.Paths({u"a.txt", u"Long Name.txt", u"c.txt"});
  for (const auto* name : {u"a.txt", u"Long Name.txt", u"c.txt"}) f.session.targets.ListInAdd(f.folder.TextOf(name));
  core::AllFileExe(f.session, 1);
  EXPECT_EQ(f.session.targets.Count(), 3);
  // Three entries have the indexes 0 to 2, so the list ends on its last entry.
  EXPECT_EQ(f.session.targets.TopLine(), 2);
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"A.TXT", u"C.TXT", u"Long Name.txt"}));
  EXPECT_EQ(f.LogLines().back(), kDone);
  // Three distinct contents mean that no rename wrote over another file.
  EXPECT_EQ(testsupport::ContentSet(f.folder.Contents()).size(), 3u);
}

// When the first of two entries meeting in one name fails on disk, the name stays free and the second takes it.
TEST(AllFileExe, ANameLeftFreeByAFailedRenameGoesToTheNextEntry) {
  Fixture f;
  f.Paths({u"longname1.txt", u"longname2.txt"});
  for (const auto* name : {u"longname1.txt", u"longname2.txt"}) f.session.targets.ListInAdd(f.folder.TextOf(name));
  const auto before = testsupport::ContentSet(f.folder.Contents());
  // Created after the files are written, and it stays the current file system until the end of the
  // test, so the run's renames go through it.
  coretest::FaultFs fs;
  fs.renameError = EACCES;
  // Counting starts at 1, so just the first rename fails. In mode 4 both names come down to
  // LONGNAME.TXT, and the second entry must not treat that name as used up by the first.
  fs.failRename = [](int count, const std::u16string&, const std::u16string&) { return count == 1; };
  core::AllFileExe(f.session, 4);
  EXPECT_EQ(fs.renames.size(), 2u);
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"LONGNAME.TXT", u"longname1.txt"}));
  EXPECT_EQ(testsupport::ContentSet(f.folder.Contents()), before);
}

}  // namespace

namespace {

// Every line of the silent run's log for a file renamed, one already in its form and one whose new name another
// file holds, and the clipboard's text, which is those lines each followed by CR LF.
TEST(StartUp, TheSilentRunLogsEachOutcomeAndCopiesTheLogLineByLine) {
#ifdef _WIN32
  GTEST_SKIP() << "the fixture needs three.txt and THREE.TXT side by side, which Windows cannot hold";
#endif
  Fixture f;
  f.settings.Put(kAppCurrent, u"Auto", u"True");
  f.settings.Put(kAppCurrent, u"AutoExe", u"0");
  f.settings.Put(kAppCurrent, u"AutoLog", u"True");
  f.session.argumentText = f.Paths({u"one.txt", u"TWO.TXT", u"three.txt"});
  // Written after the argument text is made, so it holds the name that three.txt wants without
  // being a target itself.
  f.folder.Write(u"THREE.TXT", "another file");
  EXPECT_EQ(core::StartUp(f.session), core::StartUpResult::EndProgram);
  const std::vector<std::u16string> expected{
      u"[ " + f.folder.TextOf(u"one.txt") + u" ]",
      u"　ファイル名を",
      u"　[ ONE.TXT ]",
      u"　に変更しました",
      u"[ " + f.folder.TextOf(u"TWO.TXT") + u" ]",
      u"　ファイル名変更後と同一の為変更しません",
      u"[ " + f.folder.TextOf(u"three.txt") + u" ]",
      u"　ファイル名を変更できませんでした",
      u"　同じ名前のファイルが既にあります",
      u"変更 1件　変更なし 1件　失敗 1件",
      kDone,
  };
  EXPECT_EQ(f.LogLines(), expected);
  // The closing line gets its CR LF too, so the text ends with a line break.
  std::u16string clipboard;
  for (const auto& line : expected) clipboard += line + u"\r\n";
  EXPECT_EQ(f.ui.clipboard, clipboard);
  EXPECT_EQ(f.ui.clipboardSets, 1);
  // The names come in code unit order, capitals first, which puts TWO.TXT before three.txt.
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"ONE.TXT", u"THREE.TXT", u"TWO.TXT", u"three.txt"}));
}

}  // namespace
