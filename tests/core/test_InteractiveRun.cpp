// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the interactive run: the order of its steps, cancelling between files, and what stays in the list.
#include "core/InteractiveRun.h"

#include "core/FolderRepair.h"

#include "core/Session.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalUndo.h"
#include "platform/JournalFile.h"
#include "platform/Text.h"
#include "tests/core/FaultFs.h"
#include "tests/core/JournalHome.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;

class RecordingView : public core::RunView {
public:
  explicit RecordingView(core::Session& session) : m_session(session) {}
  void SetConversionButtonsEnabled(bool enabled) override { calls.push_back(enabled ? "buttons on" : "buttons off"); }
  void SetCancelEnabled(bool enabled) override { calls.push_back(enabled ? "cancel on" : "cancel off"); }
  void SetPanesEnabled(bool enabled) override { calls.push_back(enabled ? "panes on" : "panes off"); }
  void SetPaneMenusEnabled(bool enabled) override { calls.push_back(enabled ? "menus on" : "menus off"); }
  void FilePaneSelectClear() override { calls.push_back("file pane select clear"); }
  void FilePaneRefresh() override { calls.push_back("file pane refresh"); }
  void RepaintTargets() override { calls.push_back("repaint"); }
  void ProcessEvents() override {
    calls.push_back("events");
    ++eventsSeen;
    if (cancelAtEvents == eventsSeen) m_session.blnCancel = true;
  }
  void BtnEnabledChange() override {
    calls.push_back("buttons follow the list");
    buttonsWouldBeOn = m_session.targets.Count() > 0;
  }

  std::vector<std::string> calls;
  int eventsSeen = 0;
  int cancelAtEvents = -1;  // the call of ProcessEvents in which the user presses cancel
  bool buttonsWouldBeOn = false;

private:
  core::Session& m_session;
};

struct Fixture {
  Fixture() : session(ui, settings) {}
  // Files named by the list; each holds its own name.
  void Targets(const std::vector<std::u16string>& names) {
    for (const auto& name : names) {
      folder.Write(name, std::string(name.begin(), name.end()));
      session.targets.ListInAdd(folder.TextOf(name));
    }
  }
  std::vector<std::u16string> Entries() const {
    std::vector<std::u16string> entries;
    for (int i = 0; i < session.targets.Count(); ++i) entries.push_back(session.targets.Entry(i));
    return entries;
  }
  TempFolder folder;
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session;
};

TEST(RunInteractive, RenamesEverythingInTheOrderOfItsSteps) {
  Fixture f;
  f.Targets({u"a.txt", u"B.TXT"});
  f.session.log.ListInAdd(u"a line of the last run");
  RecordingView view(f.session);
  core::RunInteractive(f.session, 0, view);

  const std::vector<std::string> expected = {
      "buttons off", "panes off", "menus off", "file pane select clear", "cancel on",
      "repaint",     "events",    "repaint",  // a.txt renamed
      "repaint",     "events",    "repaint",  // B.TXT already upper case: done as well
      "cancel off",  "panes on",  "menus on",  "file pane refresh",      "buttons follow the list",
  };
  EXPECT_EQ(view.calls, expected);
  EXPECT_EQ(f.session.targets.Count(), 0);
  EXPECT_FALSE(view.buttonsWouldBeOn);
  // The log was emptied first: it opens with the first file.
  EXPECT_EQ(f.session.log.Line(0).rfind(u"[ ", 0), 0u);
  EXPECT_NE(f.session.log.Line(0).find(u"a.txt ]"), std::u16string::npos);
  EXPECT_EQ(f.session.log.Line(f.session.log.Count() - 1), u"全て終了しました");
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"A.TXT", u"B.TXT"}));
  EXPECT_EQ(f.session.renamed.Count(), 2);
}

// Two entries that convert to one name: the run's one plan sees the second meet the first's new name and leaves
// it where it is, without a rename on disk; it stays in the list for another conversion.
TEST(RunInteractive, TheSecondOfTwoEntriesMeetingInOneNameStays) {
  Fixture f;
  f.Targets({u"longname1.txt", u"longname2.txt"});
  RecordingView view(f.session);
  coretest::FaultFs fs;
  core::RunInteractive(f.session, 4, view);
  EXPECT_EQ(fs.renames.size(), 1u);
  EXPECT_EQ(f.Entries(), std::vector<std::u16string>{f.folder.TextOf(u"longname2.txt")});
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"LONGNAME.TXT", u"longname2.txt"}));
  // Four lines for the first file, three for the second, the tally and the closing line.
  ASSERT_EQ(f.session.log.Count(), 9);
  EXPECT_NE(f.session.log.Line(4).find(u"longname2.txt ]"), std::u16string::npos);
  EXPECT_EQ(f.session.log.Line(5), u"　ファイル名を変更できませんでした");
  EXPECT_EQ(f.session.log.Line(6), u"　先に変更する対象ファイルと同じ名前になります");
  EXPECT_EQ(f.session.log.Line(7), u"変更 1件　変更なし 0件　失敗 1件");
}

// When the first of the two fails on disk, its new name stays free, and the second takes it.
TEST(RunInteractive, ANameLeftFreeByAFailedRenameGoesToTheNextEntry) {
  Fixture f;
  f.Targets({u"longname1.txt", u"longname2.txt"});
  RecordingView view(f.session);
  coretest::FaultFs fs;
  fs.renameError = EACCES;
  fs.failRename = [](int count, const std::u16string&, const std::u16string&) { return count == 1; };
  core::RunInteractive(f.session, 4, view);
  EXPECT_EQ(fs.renames.size(), 2u);
  EXPECT_EQ(f.Entries(), std::vector<std::u16string>{f.folder.TextOf(u"longname1.txt")});
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"LONGNAME.TXT", u"longname1.txt"}));
  EXPECT_EQ(f.folder.Contents()[u"LONGNAME.TXT"], "longname2.txt");
}

#ifndef _WIN32
// The Shift_JIS repair runs over the target list as a button's conversion does: the CP932 name and the UTF-8 one
// bear their names afterwards and leave the list; the name of neither encoding stays.
TEST(RunInteractive, TheShiftJisRepairRunsAsAButtonWould) {
  Fixture f;
  const std::u16string cp932 = platform::TextFromNative("\x83\x4A\x83\x5E\x83\x4A\x83\x69.txt");
  const std::u16string neither = platform::TextFromNative("\xC6\xFC\xCB\xDC.txt");
  f.Targets({cp932, u"テスト.txt", neither});
  const auto before = testsupport::ContentSet(f.folder.Contents());
  RecordingView view(f.session);
  core::RunInteractive(f.session, core::ConvMode::SjisRepair, view);
  EXPECT_EQ(f.Entries(), std::vector<std::u16string>{f.folder.TextOf(neither)});
  std::vector<std::u16string> names = {u"カタカナ.txt", u"テスト.txt", neither};
  std::sort(names.begin(), names.end());
  EXPECT_EQ(f.folder.Names(), names);
  EXPECT_EQ(testsupport::ContentSet(f.folder.Contents()), before);
  EXPECT_EQ(f.session.renamed.Count(), 2);
  EXPECT_EQ(f.session.log.Line(f.session.log.Count() - 1), u"全て終了しました");
}
#endif

TEST(RunInteractive, CancelDuringTheThirdFileStopsBeforeTheFourth) {
  Fixture f;
  std::vector<std::u16string> names = {u"f1.txt", u"Long Name 2.txt", u"f3.txt"};
  for (int i = 4; i <= 10; ++i) {
    const std::string digits = std::to_string(i);
    const std::u16string number(digits.begin(), digits.end());
    names.push_back(u"f" + number + u".txt");
  }
  f.Targets(names);
  const auto before = testsupport::ContentSet(f.folder.Contents());
  RecordingView view(f.session);
  view.cancelAtEvents = 4;  // the click came while the third file was renamed
  core::RunInteractive(f.session, 1, view);

  EXPECT_EQ(view.eventsSeen, 4);
  std::vector<std::u16string> expected = {f.folder.TextOf(u"Long Name 2.txt")};
  for (std::size_t i = 3; i < names.size(); ++i) expected.push_back(f.folder.TextOf(names[i]));
  EXPECT_EQ(f.Entries(), expected);
  for (int i = 0; i < f.session.targets.Count(); ++i) EXPECT_FALSE(f.session.targets.Selected(i));
  EXPECT_EQ(f.session.log.Line(f.session.log.Count() - 1), u"中断しました");
  EXPECT_FALSE(f.session.blnCancel);
  EXPECT_TRUE(view.buttonsWouldBeOn);
  EXPECT_EQ(view.calls.back(), "buttons follow the list");
  EXPECT_EQ(testsupport::ContentSet(f.folder.Contents()), before);
  const auto onDisk = f.folder.Names();
  EXPECT_NE(std::find(onDisk.begin(), onDisk.end(), u"F1.TXT"), onDisk.end());
  EXPECT_NE(std::find(onDisk.begin(), onDisk.end(), u"F3.TXT"), onDisk.end());
  EXPECT_NE(std::find(onDisk.begin(), onDisk.end(), u"f4.txt"), onDisk.end());

  // Running again works on what is left, with an emptied log.
  RecordingView again(f.session);
  core::RunInteractive(f.session, 2, again);
  EXPECT_EQ(f.Entries(), std::vector<std::u16string>{});
  EXPECT_NE(f.session.log.Line(0).find(u"Long Name 2.txt ]"), std::u16string::npos);
  EXPECT_EQ(f.session.log.Line(f.session.log.Count() - 1), u"全て終了しました");
  // The renamed-files list keeps the first run's files and gains the second's.
  EXPECT_EQ(f.session.renamed.Count(), 10);
  EXPECT_EQ(testsupport::ContentSet(f.folder.Contents()), before);
}

TEST(RunInteractive, EntriesThatCouldNotBeRenamedStayInTheirOrder) {
  Fixture f;
  f.Targets({u"Long One.txt", u"a.txt", u"Long Two.txt"});
  RecordingView view(f.session);
  core::RunInteractive(f.session, 1, view);
  EXPECT_EQ(f.Entries(),
            (std::vector<std::u16string>{f.folder.TextOf(u"Long One.txt"), f.folder.TextOf(u"Long Two.txt")}));
  EXPECT_TRUE(view.buttonsWouldBeOn);
}

}  // namespace

namespace {

TEST(InteractiveRunJournal, WithoutItsJournalTheRunDoesNotStart) {
  coretest::JournalHome home;
  // The journal folder's place is taken by a file: no journal can be made.
  std::ofstream(home.Home().NativeOf(u"Pelkora's Soft")) << "not a folder";
  Fixture f;
  f.Targets({u"keep.txt"});
  RecordingView view(f.session);
  core::RunInteractive(f.session, 0, view);
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].rfind(u"変換の記録を保存できないため、ファイル名は変更しません。", 0), 0u);
  EXPECT_TRUE(view.calls.empty());  // nothing on screen was locked or changed
  EXPECT_EQ(f.session.log.Count(), 0);
  EXPECT_EQ(f.Entries().size(), 1u);
  EXPECT_EQ(f.folder.Names(), std::vector<std::u16string>{u"keep.txt"});
}

TEST(InteractiveRunJournal, ARunIsJournaledAndFinished) {
  coretest::JournalHome home;
  Fixture f;
  f.Targets({u"a.txt", u"b.txt"});
  RecordingView view(f.session);
  core::RunInteractive(f.session, 0, view);
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"A.TXT", u"B.TXT"}));
  const auto runs = core::RunHistory();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].finished);
  EXPECT_EQ(runs[0].renamed, 2u);
}

// The move numbers of a run's journal: those with an intent, those done, those failed, and of them those not
// moved because the run stopped before them ("failed N 0"; where a change of case goes through a temporary
// name, the direct attempt is a move that failed with the system's "exists" error, the hop another move).
struct JournalMoves {
  std::set<std::string> intended, done, failed, notReached;
};

JournalMoves MovesOf(const std::u16string& journal) {
  JournalMoves moves;
  std::ifstream in(std::filesystem::path(journal), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() < 2) continue;
    if (fields[0] == "move") moves.intended.insert(fields[1]);
    if (fields[0] == "done") moves.done.insert(fields[1]);
    if (fields[0] == "failed") moves.failed.insert(fields[1]);
    if (fields[0] == "failed" && fields.size() == 3 && fields[2] == "0") moves.notReached.insert(fields[1]);
  }
  return moves;
}

// Forty files: the run writes its intents for a batch of files at once, and the click comes in the middle of
// the first batch, just before the second, or in the second.
TEST(InteractiveRunJournal, ACancelInTheMiddleOfABatchLeavesTheDiskTheLogAndTheUndoExact) {
  for (const int cancelAt : {6, 33, 37}) {
    SCOPED_TRACE("cancel in events call " + std::to_string(cancelAt));
    coretest::JournalHome home;
    Fixture f;
    std::vector<std::u16string> names;
    for (int i = 0; i < 40; ++i) {
      const std::string name = "f" + std::to_string(100 + i) + ".txt";
      names.emplace_back(name.begin(), name.end());
    }
    f.Targets(names);
    const auto before = f.folder.Contents();
    RecordingView view(f.session);
    view.cancelAtEvents = cancelAt;
    const core::RunRecord record = core::RunInteractive(f.session, 0, view);

    // The events before each file: the click is seen before file cancelAt, after cancelAt - 1 files.
    const int done = cancelAt - 1;
    std::vector<std::u16string> expected;
    std::vector<std::u16string> left;
    for (int i = 0; i < 40; ++i) {
      const std::string upper = "F" + std::to_string(100 + i) + ".TXT";
      expected.push_back(i < done ? std::u16string(upper.begin(), upper.end()) : names[i]);
      if (i >= done) left.push_back(f.folder.TextOf(names[i]));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(f.folder.Names(), expected);
    EXPECT_EQ(testsupport::ContentSet(f.folder.Contents()), testsupport::ContentSet(before));
    EXPECT_EQ(f.Entries(), left);
    const std::string tally = "変更 " + std::to_string(done) + "件　変更なし 0件　失敗 0件";
    EXPECT_EQ(f.session.log.Line(f.session.log.Count() - 2), platform::TextFromUtf8(tally));
    EXPECT_EQ(f.session.log.Line(f.session.log.Count() - 1), u"中断しました");
    EXPECT_EQ(f.session.log.Count(), done * 4 + 2);  // four lines per file renamed, none for the others
    EXPECT_EQ(f.session.renamed.Count(), done);
    EXPECT_TRUE(record.finished);
    EXPECT_EQ(record.renamed, static_cast<std::uint64_t>(done));

    // Every intent has its outcome: the files done, and those of the batch not reached as not moved (error 0).
    const auto runs = core::RunHistory();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].renamed, static_cast<std::size_t>(done));
    const JournalMoves moves = MovesOf(runs[0].path);
    EXPECT_EQ(moves.done.size(), static_cast<std::size_t>(done));
    std::set<std::string> settled = moves.done;
    settled.insert(moves.failed.begin(), moves.failed.end());
    EXPECT_EQ(settled.size(), moves.done.size() + moves.failed.size());  // none both
    EXPECT_EQ(settled, moves.intended);
    // The batch of the file that was next was written (it started before the click) unless the click came
    // before the batch's first file.
    EXPECT_EQ(moves.notReached.empty(), done % 32 == 0);

    // The undo puts back exactly the files renamed.
    const core::UndoReport undo = core::UndoLastRun();
    EXPECT_TRUE(undo.Clean());
    EXPECT_EQ(undo.items.size(), static_cast<std::size_t>(done));
    EXPECT_EQ(f.folder.Contents(), before);
  }
}

}  // namespace

namespace {

// The window's folder repair: a Mac's decomposed tree composed, folders included and the folder's own name last,
// the target list untouched, a tally closing the log; undone, every name is back.
TEST(FolderRepair, RepairsTheTreeAndIsUndoneAsARun) {
  coretest::JournalHome home;
  Fixture f;
  f.session.targets.ListInAdd(u"/elsewhere/kept.txt");
  const std::u16string top = u"cafe\u0301";
  f.folder.MakeFolder(top);
  f.folder.MakeFolder(top + u"/Ko\u0308ln");
  f.folder.Write(top + u"/Ko\u0308ln/a\u0308.txt", "a");
  f.folder.Write(top + u"/re\u0301sume\u0301.txt", "resume");
  f.folder.Write(top + u"/plain.txt", "plain");
  const core::FolderTree tree = core::TreeDeepestFirst(f.folder.TextOf(top));
  ASSERT_EQ(tree.paths.size(), 5u);
  EXPECT_EQ(tree.paths.back(), f.folder.TextOf(top));
  EXPECT_EQ(core::AmbiguousCount(core::ConvMode::Nfc, f.session.options, tree), 0);
  RecordingView view(f.session);
  const core::FolderRepairTally tally = core::RunFolderRepair(f.session, core::ConvMode::Nfc, tree, false, view);
  EXPECT_EQ(tally.renamed, 4);
  EXPECT_EQ(tally.unchanged, 1);
  EXPECT_EQ(tally.failed, 0);
  EXPECT_EQ(tally.folderNow, f.folder.TextOf(u"caf\u00E9"));
  const core::FolderTree after = core::TreeDeepestFirst(f.folder.TextOf(u"caf\u00E9"));
  const std::vector<std::u16string> expected = {
      f.folder.TextOf(u"caf\u00E9/K\u00F6ln/\u00E4.txt"), f.folder.TextOf(u"caf\u00E9/K\u00F6ln"),
      f.folder.TextOf(u"caf\u00E9/plain.txt"), f.folder.TextOf(u"caf\u00E9/r\u00E9sum\u00E9.txt"),
      f.folder.TextOf(u"caf\u00E9")};
  EXPECT_EQ(after.paths, expected);
  EXPECT_EQ(f.Entries(), std::vector<std::u16string>{u"/elsewhere/kept.txt"});
  const int lines = f.session.log.Count();
  ASSERT_GE(lines, 2);
  EXPECT_EQ(f.session.log.Line(lines - 2), u"　修復 4件、変更なし 1件、修復できず 0件");
  EXPECT_EQ(f.session.log.Line(lines - 1), u"全て終了しました");

  const core::UndoReport undo = core::UndoLastRun();
  EXPECT_TRUE(undo.Clean());
  EXPECT_EQ(core::TreeDeepestFirst(f.folder.TextOf(top)).paths, tree.paths);
  std::ifstream in(f.folder.NativeOf(top + u"/Ko\u0308ln/a\u0308.txt"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a");
}

TEST(FolderRepair, CancelStopsBetweenEntries) {
  coretest::JournalHome home;
  Fixture f;
  f.folder.MakeFolder(u"e\u0301");
  f.folder.Write(u"e\u0301/a\u0301", "1");
  f.folder.Write(u"e\u0301/o\u0301", "2");
  const core::FolderTree tree = core::TreeDeepestFirst(f.folder.TextOf(u"e\u0301"));
  RecordingView view(f.session);
  view.cancelAtEvents = 2;
  const core::FolderRepairTally tally = core::RunFolderRepair(f.session, core::ConvMode::Nfc, tree, false, view);
  EXPECT_EQ(tally.renamed, 1);
  EXPECT_EQ(tally.folderNow, f.folder.TextOf(u"e\u0301"));
  EXPECT_EQ(f.folder.Names(), std::vector<std::u16string>{u"e\u0301"});
  EXPECT_EQ(f.session.log.Line(f.session.log.Count() - 2), u"　修復 1件、変更なし 0件、修復できず 0件");
}

}  // namespace

namespace {

// The window's run takes the journal prepared before the press (the very file, renamed among the journals) and
// prepares the next one after it; the one no run took goes with the window.
TEST(InteractiveRunJournal, ThePressTakesThePreparedJournalAndTheNextIsPreparedAfterTheRun) {
  coretest::JournalHome home;
  std::u16string next;
  {
    Fixture f;
    f.Targets({u"a.txt"});
    f.session.nextJournal.Prepare();
    ASSERT_TRUE(f.session.nextJournal.Ready());
    const std::vector<std::u16string> prepared = core::PreparedJournalPaths(home.Folder());
    ASSERT_EQ(prepared.size(), 1u);
    const platform::EntryState before = platform::LookAtEntry(prepared[0]);
    RecordingView view(f.session);
    const core::RunRecord record = core::RunInteractive(f.session, std::int16_t{0}, view);
    EXPECT_TRUE(record.finished);
    EXPECT_EQ(f.folder.Names(), std::vector<std::u16string>{u"A.TXT"});
    const std::vector<std::u16string> journals = core::JournalPaths(home.Folder());
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(platform::LookAtEntry(journals[0]).file, before.file);
    EXPECT_FALSE(platform::LookAtEntry(prepared[0]).exists);
    ASSERT_TRUE(f.session.nextJournal.Ready());
    const std::vector<std::u16string> after = core::PreparedJournalPaths(home.Folder());
    ASSERT_EQ(after.size(), 1u);
    next = after[0];
    EXPECT_TRUE(core::UndoLastRun().Clean());
    EXPECT_EQ(f.folder.Names(), std::vector<std::u16string>{u"a.txt"});
  }
  EXPECT_FALSE(platform::LookAtEntry(next).exists);
  EXPECT_TRUE(core::PreparedJournalPaths(home.Folder()).empty());
}

}  // namespace
