// The run journal: its text read back exactly, the replay after a crash at every point of a hop, undo and the
// kept runs. Every case works on real files and proves their contents are all still there.
#include "core/JournalRecovery.h"
#include "core/JournalRunLog.h"
#include "core/JournalStore.h"
#include "core/JournalText.h"
#include "core/JournalUndo.h"
#include "core/RunJournal.h"
#include "core/RunLog.h"
#include "core/basMorvane.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/Text.h"
#include "tests/core/JournalHome.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace core;
using coretest::JournalHome;
using testsupport::ContentSet;
using testsupport::TempFolder;

std::string ReadAll(const std::u16string& path) {
  std::string bytes;
  platform::ReadJournalBytes(path, bytes);
  return bytes;
}

std::unique_ptr<RunJournal> StartRun(std::int16_t mode = 2) {
  JournalOpenError error;
  auto journal = RunJournal::Start(mode, error);
  EXPECT_TRUE(journal) << platform::NativeFromText(JournalOpenErrorText(error));
  return journal;
}

// One rename on disk as the step makes it: recorded before, marked after.
bool Rename(RunJournal& journal, const std::u16string& from, const std::u16string& to) {
  if (!journal.BeforeRename(from, to)) return false;
  const bool done = platform::Fs().RenameNoReplace(from, to).ok();
  journal.AfterRename(from, to, done);
  return done;
}

// A file's hop through the temporary name, with the way back when the new name is taken.
bool Hop(RunJournal& journal, const std::u16string& oldPath, const std::u16string& newPath) {
  const std::u16string temporary = oldPath + kTempSuffix;
  if (!Rename(journal, oldPath, temporary)) return false;
  if (Rename(journal, temporary, newPath)) return true;
  Rename(journal, temporary, oldPath);
  return false;
}

TEST(JournalText, EveryPathComesBackExactly) {
  JournalHome home;
  const std::u16string names[] = {
      u"plain.txt",
      u"tab\there",
      u"line\nbreak\r",
      u" blank at both ends ",
      u"back\\slash",
      u"日本語　名前.TXT",
      std::u16string(u"byte") + char16_t(0xDC80) + u"x",  // a byte that is not UTF-8, as TextFromNative carries it
      u"a.txt" + kTempSuffix};
  auto journal = StartRun(5);
  for (const auto& name : names) journal->BeforeRename(u"/d/" + name, u"/e/" + name);
  const Journal read = ParseJournal(ReadAll(journal->Path()));
  ASSERT_TRUE(read.valid);
  EXPECT_EQ(read.mode, 5);
  EXPECT_EQ(read.pid, platform::CurrentProcessId());
  ASSERT_EQ(read.renames.size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(read.renames[i].from, u"/d/" + names[i]);
    EXPECT_EQ(read.renames[i].to, u"/e/" + names[i]);
  }
  // One line per record: nothing in a name breaks one.
  const std::string text = ReadAll(journal->Path());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + static_cast<long>(std::size(names)));
}

TEST(JournalText, ALineCutShortIsPassedOver) {
  const std::string text = std::string(kJournalHeader) + "\nrun\tt\tpid 1\tmode 0\n" +
                           JournalRenameLine(1, u"/a", u"/a" + kTempSuffix) + "ok\t1\nrename\t2\t/a";
  const Journal read = ParseJournal(text);
  ASSERT_EQ(read.renames.size(), 1u);
  EXPECT_EQ(read.renames[0].outcome, RenameOutcome::Done);
  EXPECT_TRUE(read.made[0].open);  // on the temporary name, and nothing says it moved on
  EXPECT_FALSE(read.finished);
  EXPECT_FALSE(ParseJournal("not a journal\n").valid);
}

class JournalReplay : public testing::Test {
public:
  JournalHome home;
  TempFolder folder;
  std::u16string Old() { return folder.TextOf(u"report.txt"); }
  std::u16string Temp() { return Old() + kTempSuffix; }
  std::u16string New() { return folder.TextOf(u"renamed.txt"); }
  std::u16string Other() { return folder.TextOf(u"elsewhere.txt"); }
};

// How far a hop got before the process died, and what the disk holds then.
struct CrashCase {
  const char* name;
  std::function<void(RunJournal&, JournalReplay&)> crash;
  std::vector<std::u16string> namesAfter;
  std::vector<RecoveryItem::Kind> report;
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

platform::SysResult DiskRename(const std::u16string& from, const std::u16string& to) {
  return platform::Fs().RenameNoReplace(from, to);
}

const std::u16string kTmp = u"report.txt" + kTempSuffix;
using K = RecoveryItem::Kind;

const CrashCase kCrashes[] = {
    {"before the first rename",
     [](RunJournal& j, JournalReplay& t) { j.BeforeRename(t.Old(), t.Temp()); },
     {u"report.txt"},
     {}},
    {"the first rename made, its outcome not written",
     [](RunJournal& j, JournalReplay& t) {
       j.BeforeRename(t.Old(), t.Temp());
       DiskRename(t.Old(), t.Temp());
     },
     {u"report.txt"},
     {K::Restored}},
    {"between the two renames",
     [](RunJournal& j, JournalReplay& t) { Rename(j, t.Old(), t.Temp()); },
     {u"report.txt"},
     {K::Restored}},
    {"the second rename recorded, not made",
     [](RunJournal& j, JournalReplay& t) {
       Rename(j, t.Old(), t.Temp());
       j.BeforeRename(t.Temp(), t.New());
     },
     {u"report.txt"},
     {K::Restored}},
    {"the second rename made, its outcome not written",
     [](RunJournal& j, JournalReplay& t) {
       Rename(j, t.Old(), t.Temp());
       j.BeforeRename(t.Temp(), t.New());
       DiskRename(t.Temp(), t.New());
     },
     {u"renamed.txt"},
     {}},
    {"on the way back after the new name was taken",
     [](RunJournal& j, JournalReplay& t) {
       Rename(j, t.Old(), t.Temp());
       j.BeforeRename(t.Temp(), t.Other());
       j.AfterRename(t.Temp(), t.Other(), false);
       j.BeforeRename(t.Temp(), t.Old());
     },
     {u"report.txt"},
     {K::Restored}},
    {"the old name taken by another file since",
     [](RunJournal& j, JournalReplay& t) {
       Rename(j, t.Old(), t.Temp());
       t.folder.Write(u"report.txt", "newcomer");
     },
     {u"report.txt", kTmp},
     {K::NameTaken}},
    {"neither name exists any more",
     [](RunJournal& j, JournalReplay& t) {
       Rename(j, t.Old(), t.Temp());
       DiskRename(t.Temp(), t.Other());
     },
     {u"elsewhere.txt"},
     {K::CannotTell}},
    {"an empty placeholder claims the new name",
     [](RunJournal& j, JournalReplay& t) {
       j.BeforeRename(t.Old(), t.New());
       j.BeforePlaceholder(t.Old(), t.New());
       t.folder.Write(u"renamed.txt", "");
     },
     {u"report.txt"},
     {K::Removed}},
    // Where RENAME_NOREPLACE is refused (ntfs-3g), the rename links the new name and then unlinks the old.
    {"a rename by hard link cut off before the unlink",
     [](RunJournal& j, JournalReplay& t) {
       j.BeforeRename(t.Old(), t.New());
       std::filesystem::create_hard_link(std::filesystem::path(t.Old()), std::filesystem::path(t.New()));
     },
     {u"renamed.txt"},
     {}},
    {"the placeholder already replaced by the file",
     [](RunJournal& j, JournalReplay& t) {
       j.BeforeRename(t.Old(), t.New());
       j.BeforePlaceholder(t.Old(), t.New());
       DiskRename(t.Old(), t.New());
     },
     {u"renamed.txt"},
     {}},
};

class CrashPoints : public JournalReplay, public testing::WithParamInterface<CrashCase> {};

TEST_P(CrashPoints, TheNextStartPutsTheFileBackAndFinishesTheJournal) {
  const CrashCase& c = GetParam();
  folder.Write(u"report.txt", "the report");
  std::u16string path;
  {
    auto journal = StartRun();
    path = journal->Path();
    c.crash(*journal, *this);
  }  // dropped without its end, as a killed process leaves it
  const auto before = ContentSet(folder.Contents());

  const RecoveryReport report = RecoverJournals();
  std::vector<K> kinds;
  for (const auto& item : report.items) kinds.push_back(item.kind);
  EXPECT_EQ(kinds, c.report);
  EXPECT_TRUE(report.unreadable.empty());
  EXPECT_EQ(folder.Names(), c.namesAfter);
  // Every content still there (the names are checked above); two links of one file are one content, and a
  // placeholder removed is no loss.
  const auto now = ContentSet(folder.Contents());
  std::set<std::string> after(now.begin(), now.end());
  std::set<std::string> expected(before.begin(), before.end());
  after.erase("");
  expected.erase("");
  EXPECT_EQ(after, expected);
  EXPECT_TRUE(ParseJournal(ReadAll(path)).finished);
  EXPECT_TRUE(RecoverJournals().items.empty()) << "replayed twice";
}

INSTANTIATE_TEST_SUITE_P(Journal, CrashPoints, testing::ValuesIn(kCrashes), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
  return name;
});

TEST_F(JournalReplay, ALiveRunsJournalIsLeftToItsOwner) {
  folder.Write(u"report.txt", "the report");
  {
    auto journal = StartRun();
    Rename(*journal, Old(), Temp());
    EXPECT_TRUE(RecoverJournals().items.empty());
    EXPECT_EQ(folder.Names(), std::vector<std::u16string>{kTmp});
  }
  EXPECT_EQ(RecoverJournals().items.size(), 1u);
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"report.txt"});
}

TEST_F(JournalReplay, AFinishedRunIsNotReplayed) {
  folder.Write(u"a.txt" + kTempSuffix, "a file of the user's that only looks like ours");
  auto journal = StartRun();
  journal->Mark("finished");
  journal.reset();
  EXPECT_TRUE(RecoverJournals().items.empty());
  EXPECT_EQ(folder.Names().size(), 1u);
}

class JournalUndo : public JournalReplay {
protected:
  // A finished run over the files: each old name to its new one.
  void Run(const std::vector<std::pair<std::u16string, std::u16string>>& renames) {
    auto journal = StartRun(0);
    for (const auto& [from, to] : renames) Hop(*journal, folder.TextOf(from), folder.TextOf(to));
    journal->Mark("finished");
  }
};

TEST_F(JournalUndo, EachUndoTakesBackTheRunBefore) {
  folder.Write(u"a.txt", "a");
  folder.Write(u"b.txt", "b");
  const auto contents = folder.Contents();
  Run({{u"a.txt", u"a1.txt"}, {u"b.txt", u"b1.txt"}});
  Run({{u"a1.txt", u"first.txt"}});
  ASSERT_EQ(folder.Names(), (std::vector<std::u16string>{u"b1.txt", u"first.txt"}));

  const std::vector<RunSummary> history = RunHistory();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].renamed, 1u);
  EXPECT_EQ(history[1].renamed, 2u);
  EXPECT_EQ(history[1].mode, 0);

  UndoReport undo = UndoLastRun();
  ASSERT_TRUE(undo.found);
  EXPECT_TRUE(undo.Clean());
  EXPECT_EQ(undo.items.size(), 1u);
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"a1.txt", u"b1.txt"}));
  undo = UndoLastRun();
  ASSERT_TRUE(undo.found);
  EXPECT_TRUE(undo.Clean());
  // The last file renamed goes back first.
  ASSERT_EQ(undo.items.size(), 2u);
  EXPECT_EQ(undo.items[0].oldPath, folder.TextOf(u"b.txt"));
  EXPECT_EQ(folder.Contents(), contents);
  EXPECT_FALSE(UndoLastRun().found);
  EXPECT_TRUE(RunHistory()[0].undone);
  EXPECT_TRUE(RunHistory()[1].undone);
}

TEST_F(JournalUndo, ARunWithCollisionsComesBackAsItWas) {
  // Two renames fail on names that are taken and go back; then the files move round into each other's names.
  folder.Write(u"b.txt", "b");
  folder.Write(u"taken.txt", "taken");
  folder.Write(u"c.txt", "c");
  const auto contents = folder.Contents();
  Run({{u"b.txt", u"taken.txt"},
       {u"c.txt", u"b.txt"},
       {u"taken.txt", u"x.txt"},
       {u"c.txt", u"taken.txt"},
       {u"b.txt", u"c.txt"}});
  ASSERT_EQ(folder.Names(), (std::vector<std::u16string>{u"c.txt", u"taken.txt", u"x.txt"}));
  EXPECT_TRUE(UndoLastRun().Clean());
  EXPECT_EQ(folder.Contents(), contents);
}

TEST_F(JournalUndo, AFileChangedSinceIsSkippedAndNothingIsReplaced) {
  for (const char16_t* name : {u"a.txt", u"b.txt", u"c.txt", u"d.txt"})
    folder.Write(name, platform::NativeFromText(name));
  Run({{u"a.txt", u"a1.txt"}, {u"b.txt", u"b1.txt"}, {u"c.txt", u"c1.txt"}, {u"d.txt", u"d1.txt"}});
  DiskRename(folder.TextOf(u"a1.txt"), folder.TextOf(u"moved.txt"));  // renamed by another program
  fs::remove(folder.NativeOf(u"b1.txt"));                             // removed, and a new file in its place
  folder.Write(u"b1.txt", "a new b1");
  folder.Write(u"c.txt", "a new c");  // a new file under an old name
  const auto before = folder.Contents();

  const UndoReport undo = UndoLastRun();
  ASSERT_EQ(undo.items.size(), 4u);
  EXPECT_EQ(undo.items[0].kind, UndoItem::Kind::PutBack);  // d1.txt
  EXPECT_EQ(undo.items[1].kind, UndoItem::Kind::NameTaken);
  EXPECT_EQ(undo.items[2].kind, UndoItem::Kind::NotThere);
  EXPECT_EQ(undo.items[3].kind, UndoItem::Kind::NotThere);
  EXPECT_FALSE(undo.Clean());
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"b1.txt", u"c.txt", u"c1.txt", u"d.txt", u"moved.txt"}));
  EXPECT_EQ(ContentSet(folder.Contents()), ContentSet(before));
}

TEST_F(JournalUndo, AFileStrandedByACrashCanBeUndoneAfterTheReplay) {
  folder.Write(u"report.txt", "the report");
  {
    auto journal = StartRun();
    Rename(*journal, Old(), Temp());
    journal->BeforeRename(Temp(), New());
    DiskRename(Temp(), New());
  }
  EXPECT_TRUE(RecoverJournals().items.empty());
  EXPECT_TRUE(UndoLastRun().Clean());
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"report.txt"});
}

TEST(JournalStore, TheLastTwentyRunsAreKeptAndAnUnfinishedOneToo) {
  JournalHome home;
  auto unfinished = StartRun();  // held open: its owner is still at work
  for (int i = 0; i < 25; ++i) StartRun()->Mark("finished");
  const auto paths = JournalPaths(home.Folder());
  EXPECT_EQ(paths.size(), kKeptJournals + 1);
  EXPECT_EQ(paths.front(), unfinished->Path());
}

#ifndef _WIN32
TEST(JournalStore, FolderAndFilesArePrivate) {
  JournalHome home;
  auto journal = StartRun();
  EXPECT_EQ(fs::status(fs::path(platform::NativeFromText(home.Folder()))).permissions() & fs::perms::all,
            fs::perms::owner_all);
  EXPECT_EQ(fs::status(fs::path(platform::NativeFromText(journal->Path()))).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}
#endif

}  // namespace

namespace {

TEST(JournalRunLog, WhatTheReplayDidIsLoggedAsRenames) {
  TempFolder folder;
  const auto in = [&](const std::u16string& name) { return folder.TextOf(name); };
  RecoveryReport report;
  report.items = {{RecoveryItem::Kind::Restored, in(u"a.txt" + kTempSuffix), in(u"a.txt"), 0},
                  {RecoveryItem::Kind::Removed, in(u"B.TXT"), in(u"b.txt"), 0},
                  {RecoveryItem::Kind::NameTaken, in(u"c.txt" + kTempSuffix), in(u"c.txt"), 17},
                  {RecoveryItem::Kind::CannotTell, in(u"e.txt" + kTempSuffix), in(u"e.txt"), 0}};
  RunLog log;
  LogRecovery(log, report);
  std::vector<std::u16string> lines;
  for (int i = 0; i < log.Count(); ++i) lines.push_back(log.Line(i));
  const auto shown = [&](const std::u16string& name) { return u"[ " + names::ShortDispPath(in(name)) + u" ]"; };
  EXPECT_EQ(lines, (std::vector<std::u16string>{shown(u"a.txt" + kTempSuffix), u"　ファイル名を", u"　[ a.txt ]",
                                                u"　に変更しました", shown(u"c.txt" + kTempSuffix),
                                                u"　ファイル名を変更できませんでした", shown(u"e.txt"),
                                                u"　ファイル名を変更できませんでした"}));
}

}  // namespace
