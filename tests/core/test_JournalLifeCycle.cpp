// SPDX-License-Identifier: GPL-3.0-or-later
// A journal's life: prepared ahead, live under its lock from the first moment another copy can see it, finished,
// pruned. Every case works on real journals and real files in temporary folders.
#include "core/basMorvane.h"
#include "core/journal/FileMover.h"
#include "core/journal/JournalRecovery.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalText.h"
#include "core/journal/JournalUndo.h"
#include "core/journal/NextJournal.h"
#include "core/journal/PreparedJournal.h"
#include "core/journal/RunJournal.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/Text.h"
#include "tests/core/JournalHome.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace core;
using coretest::JournalHome;
using testsupport::TempFolder;

std::string ReadAll(const std::u16string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadJournalBytes(path, bytes).ok());
  return bytes;
}

bool Exists(const std::u16string& path) { return platform::LookAtEntry(path).exists; }

std::unique_ptr<RunJournal> StartRun(std::int16_t mode = 2) {
  JournalOpenError error;
  auto journal = RunJournal::Start(mode, error);
  EXPECT_TRUE(journal);
  return journal;
}

class JournalLife : public testing::Test {
public:
  JournalHome home;
  TempFolder files;
  int made = 0;

  // A new file of the folder, by a name of its own.
  std::u16string NewFile() {
    const std::u16string name = u"file" + platform::TextFromNative(std::to_string(++made)) + u".txt";
    files.Write(name, "contents of " + platform::NativeFromText(name));
    return files.TextOf(name);
  }
  // A finished run that renamed one file; its journal's path.
  std::u16string RenamingRun() {
    const std::u16string from = NewFile();
    auto run = StartRun();
    EXPECT_TRUE(MoveFile(run.get(), from, from + u".new").Ok());
    EXPECT_TRUE(run->Mark("finished").ok());
    return run->Path();
  }
  std::size_t FilesInJournalFolder() {
    const auto entries = platform::Fs().ListFolder(home.Folder());
    return entries ? entries->size() : 0;
  }
};

// Between the making of a journal's file and the taking of its lock, another start's replay finds a file without
// a header whose lock is free, and removes it as one a killed run left. The run must still have a journal that
// holds its records, under the name it gives.
TEST_F(JournalLife, AReplayBetweenTheMakingOfAJournalAndItsLockLeavesTheRunItsJournal) {
  struct Race {
    const char* name;
    std::function<void()> other;
  };
  const Race races[] = {
      {"another start's replay", [] { (void)RecoverJournals(); }},
      {"another run's prune", [] { PruneJournals(platform::JournalFolder(), 0); }},
  };
  for (const Race& race : races) {
    SCOPED_TRACE(race.name);
    bool fired = false;
    platform::SetJournalCreatedHook([&](const std::u16string&) {
      if (std::exchange(fired, true)) return;
      race.other();
    });
    auto run = StartRun();
    platform::SetJournalCreatedHook(nullptr);
    ASSERT_TRUE(run);
    EXPECT_TRUE(fired);
    const std::u16string from = NewFile();
    ASSERT_TRUE(MoveFile(run.get(), from, from + u".new").Ok());
    ASSERT_TRUE(run->Mark("finished").ok());
    ASSERT_TRUE(Exists(run->Path())) << "the run's journal was taken from it";
    const Journal read = ParseJournal(ReadAll(run->Path()));
    EXPECT_TRUE(read.valid && read.finished);
    EXPECT_EQ(read.RenamedCount(), 1u);
    EXPECT_EQ(read.pid, platform::CurrentProcessId());
  }
}

// A journal is seen among the journals only once its lock is held and its header and run line are in it.
TEST_F(JournalLife, ALiveJournalIsSeenOnlyWithItsLockAndItsRunLine) {
  std::vector<std::u16string> seen;
  platform::SetJournalCreatedHook([&](const std::u16string&) {
    for (const std::u16string& path : JournalPaths(home.Folder())) seen.push_back(path);
  });
  auto run = StartRun(4);
  platform::SetJournalCreatedHook(nullptr);
  EXPECT_TRUE(seen.empty());
  const Journal read = ParseJournal(ReadAll(run->Path()));
  EXPECT_TRUE(read.valid);
  EXPECT_EQ(read.mode, 4);
  platform::SysResult opened;
  bool busy = false;
  EXPECT_FALSE(platform::JournalFile::OpenExisting(run->Path(), opened, busy));
  EXPECT_TRUE(busy);
  const RecoveryReport report = RecoverJournals();
  EXPECT_TRUE(report.Clean());
  EXPECT_TRUE(Exists(run->Path()));
}

// The prune removed journals without their lock: an undo that had just taken a finished journal up would go on
// writing into a file no one can find again, and a kill in the middle of it would strand the files it moved.
TEST_F(JournalLife, APruneLeavesAJournalThatALiveCopyHolds) {
  const std::u16string oldest = RenamingRun();
  for (std::size_t i = 0; i < kKeptJournals - 1; ++i) RenamingRun();
  platform::SysResult opened;
  bool busy = false;
  auto held = platform::JournalFile::OpenExisting(oldest, opened, busy);  // as an undo does as it begins
  ASSERT_TRUE(held);
  RenamingRun();
  EXPECT_TRUE(Exists(oldest)) << "pruned while another copy held it";
  held.reset();
  RenamingRun();
  EXPECT_FALSE(Exists(oldest));
  EXPECT_EQ(JournalPaths(home.Folder()).size(), kKeptJournals);
}

// Runs that renamed nothing counted among the kept journals and pushed out runs one could still undo.
TEST_F(JournalLife, ARunThatRenamedNothingPushesOutNoRunThatCanBeUndone) {
  struct Nothing {
    const char* name;
    std::function<void(RunJournal&)> run;
  };
  const Nothing nothings[] = {
      {"an empty run (cron with nothing to do)", [](RunJournal&) {}},
      {"every file failed",
       [&](RunJournal& run) {
         const std::u16string from = NewFile();
         const std::u16string taken = NewFile();
         EXPECT_FALSE(MoveFile(&run, from, taken).Ok());
         EXPECT_FALSE(MoveFile(&run, files.TextOf(u"gone.txt"), files.TextOf(u"elsewhere.txt")).Ok());
       }},
  };
  std::vector<std::u16string> undoable;
  for (std::size_t i = 0; i < kKeptJournals; ++i) undoable.push_back(RenamingRun());
  const auto before = files.Contents();
  for (const Nothing& nothing : nothings) {
    SCOPED_TRACE(nothing.name);
    for (int i = 0; i < 3; ++i) {
      std::u16string path;
      {
        auto run = StartRun();
        nothing.run(*run);
        ASSERT_TRUE(run->Mark("finished").ok());
        path = run->Path();
      }
      // Looked at once the run has let go of it: Windows removes the name of an open file as it closes.
      EXPECT_FALSE(Exists(path)) << "a run with nothing to undo kept its journal";
    }
    EXPECT_EQ(JournalPaths(home.Folder()), undoable);
    // The history lists what is kept: runs that renamed something.
    const std::vector<RunSummary> history = RunHistory();
    ASSERT_EQ(history.size(), kKeptJournals);
    for (const RunSummary& run : history) EXPECT_EQ(run.renamed, 1u);
  }
  for (const auto& [name, contents] : before) EXPECT_EQ(files.Contents()[name], contents);
}

// An undone run counts apart: runs undone since do not push out an older one that can still be undone.
TEST_F(JournalLife, UndoneRunsPushOutNoRunThatCanStillBeUndone) {
  const std::u16string older = RenamingRun();
  for (std::size_t i = 0; i < kKeptJournals + 2; ++i) {
    RenamingRun();
    ASSERT_TRUE(UndoLastRun().Clean());
  }
  const std::u16string newest = RenamingRun();
  EXPECT_TRUE(Exists(older));
  // The undone ones beyond the kept number went.
  EXPECT_EQ(JournalPaths(home.Folder()).size(), kKeptJournals + 2);
  EXPECT_EQ(LastUndoableRun()->path, newest);
  ASSERT_TRUE(UndoLastRun().Clean());
  EXPECT_EQ(LastUndoableRun()->path, older);
}

// A journal this version cannot read (a newer version's, written beside it) is no garbage while it is among the
// newest: it goes only once it is older than the kept ones.
TEST_F(JournalLife, AJournalOfAnotherVersionStaysWhileItIsAmongTheNewest) {
  ASSERT_TRUE(platform::MakeJournalFolder(home.Folder()).ok());
  const std::u16string other = JoinJournalPath(home.Folder(), NewJournalName());
  {
    platform::SysResult made;
    auto file = platform::JournalFile::Create(other, made);
    ASSERT_TRUE(file && file->Append("Morvane2 journal 9\nsomething of its own\n").ok());
  }
  RenamingRun();
  EXPECT_TRUE(Exists(other));
  for (std::size_t i = 0; i < kKeptJournals; ++i) RenamingRun();
  EXPECT_FALSE(Exists(other));
}

// The window's journal is made before the press; until a run begins it is no journal to anyone.
TEST_F(JournalLife, APreparedJournalIsNoJournalUntilItsRunBegins) {
  NextJournal next;
  next.Prepare();
  ASSERT_TRUE(next.Ready());
  const std::vector<std::u16string> prepared = PreparedJournalPaths(home.Folder());
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_TRUE(JournalPaths(home.Folder()).empty());
  EXPECT_TRUE(RunHistory().empty());
  const RecoveryReport report = RecoverJournals();
  EXPECT_TRUE(report.Clean());
  EXPECT_TRUE(report.items.empty());
  EXPECT_TRUE(Exists(prepared[0])) << "the start of another copy removed a live window's journal";
  for (std::size_t i = 0; i < kKeptJournals + 1; ++i) RenamingRun();
  EXPECT_TRUE(Exists(prepared[0]));

  JournalOpenError error;
  auto run = next.Begin(6, error);
  ASSERT_TRUE(run);
  EXPECT_FALSE(Exists(prepared[0]));
  EXPECT_TRUE(PreparedJournalPaths(home.Folder()).empty());
  // Named for the moment of the press: the newest of the journals.
  EXPECT_EQ(JournalPaths(home.Folder()).back(), run->Path());
  const Journal read = ParseJournal(ReadAll(run->Path()));
  EXPECT_TRUE(read.valid);
  EXPECT_EQ(read.mode, 6);
  EXPECT_EQ(read.pid, platform::CurrentProcessId());
  const std::u16string from = NewFile();
  ASSERT_TRUE(MoveFile(run.get(), from, from + u".new").Ok());
  ASSERT_TRUE(run->Mark("finished").ok());
  EXPECT_EQ(LastUndoableRun()->path, run->Path());
  // Without one prepared, the run makes its own.
  auto another = next.Begin(1, error);
  ASSERT_TRUE(another);
  EXPECT_EQ(ParseJournal(ReadAll(another->Path())).mode, 1);
}

TEST_F(JournalLife, APreparedJournalThatNoRunTookGoesWithTheWindow) {
  {
    NextJournal next;
    next.Prepare();
    ASSERT_TRUE(next.Ready());
    next.Prepare();  // one is ready: no second
    EXPECT_EQ(PreparedJournalPaths(home.Folder()).size(), 1u);
  }
  EXPECT_EQ(FilesInJournalFolder(), 0u);
}

// A window killed leaves its prepared journal: the next start removes it without a word and replays nothing; one
// that holds a run's records (its rename among the journals lost to a power cut) is replayed as any journal.
TEST_F(JournalLife, ALeftOverPreparedJournalIsRemovedQuietlyOrReplayedWhenARunUsedIt) {
  ASSERT_TRUE(platform::MakeJournalFolder(home.Folder()).ok());
  const auto leave = [&](const std::string& bytes) {
    const std::u16string path = JoinJournalPath(home.Folder(), u"20260101-000000-000-1-0001" + kPreparedSuffix);
    platform::SysResult made;
    auto file = platform::JournalFile::Create(path, made);  // closed without its removal, as a kill leaves it
    EXPECT_TRUE(file && file->Append(bytes).ok());
    return path;
  };
  const std::string header = std::string(kJournalHeader) + "\n";
  for (const std::string& bytes : {header, header + JournalRunLine(u"2026-01-01 00:00:00", 1, 2)}) {
    const std::u16string left = leave(bytes);
    const RecoveryReport report = RecoverJournals();
    EXPECT_TRUE(report.Clean());
    EXPECT_TRUE(report.items.empty());
    EXPECT_FALSE(Exists(left));
    EXPECT_EQ(FilesInJournalFolder(), 0u);
    EXPECT_TRUE(RunHistory().empty());
  }

  const std::u16string stranded = NewFile();
  const std::u16string temporary = stranded + kTempSuffix;
  const std::string run = header + JournalRunLine(u"2026-01-01 00:00:00", 1, 2) +
                          JournalMoveLine(1, stranded, stranded + u".new", temporary, IdentityAt(stranded));
  ASSERT_TRUE(platform::Fs().RenameNoReplace(stranded, temporary).ok());
  leave(run);
  const RecoveryReport report = RecoverJournals();
  EXPECT_TRUE(report.Clean());
  ASSERT_EQ(report.items.size(), 1u);
  EXPECT_EQ(report.items[0].kind, RecoveryItem::Kind::Restored);
  EXPECT_TRUE(Exists(stranded));
  EXPECT_FALSE(Exists(temporary));
  EXPECT_TRUE(PreparedJournalPaths(home.Folder()).empty());
  EXPECT_EQ(JournalPaths(home.Folder()).size(), 1u);
}

}  // namespace
