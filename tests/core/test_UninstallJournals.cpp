// SPDX-License-Identifier: GPL-3.0-or-later
// The journals' part of "/U": what is replayed, what goes, what stays, and what the user is asked and told.
#include "core/UninstallJournals.h"

#include "core/journal/FileMover.h"
#include "core/journal/JournalStore.h"
#include "core/journal/RunJournal.h"
#include "core/Session.h"
#include "core/basMorvane.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/Text.h"
#include "tests/core/JournalHome.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace core;
using coretest::JournalHome;
using testsupport::TempFolder;

std::unique_ptr<RunJournal> StartRun() {
  JournalOpenError error;
  auto journal = RunJournal::Start(2, error);
  EXPECT_TRUE(journal);
  return journal;
}

// A finished run that renamed a file of its own folder, still held (a run that renamed nothing keeps no journal).
std::unique_ptr<RunJournal> RenamingRun() {
  static TempFolder files;
  static int count = 0;
  const std::u16string name = u"renamed" + platform::TextFromNative(std::to_string(++count));
  files.Write(name, "renamed");
  auto journal = StartRun();
  EXPECT_TRUE(MoveFile(journal.get(), files.TextOf(name), files.TextOf(name + u".new")).Ok());
  EXPECT_TRUE(journal->Mark("finished").ok());
  return journal;
}

// A file moved to its temporary name, journaled, as a run killed there leaves it.
void StrandFile(RunJournal& journal, const std::u16string& from) {
  const std::u16string temporary = from + kTempSuffix;
  std::uint64_t number = 0;
  ASSERT_TRUE(journal.Intent(number, from, from + u".new", temporary, IdentityAt(from), false).ok());
  ASSERT_TRUE(platform::Fs().RenameNoReplace(from, temporary).ok());
}

struct Case {
  const char* name;
  // Makes one journal; what it returns is held until the removal is over (a running copy's lock).
  std::function<std::unique_ptr<RunJournal>(TempFolder& files)> make;
  int removed;
  int kept;
};

const Case kCases[] = {
    {"a finished run goes",
     [](TempFolder&) {
       RenamingRun();
       return std::unique_ptr<RunJournal>();
     },
     1, 0},
    {"an interrupted run is put back first, then goes",
     [](TempFolder& files) {
       files.Write(u"report.txt", "the report");
       StrandFile(*StartRun(), files.TextOf(u"report.txt"));
       return std::unique_ptr<RunJournal>();
     },
     1, 0},
    {"a running copy's unfinished run stays",
     [](TempFolder& files) {
       files.Write(u"report.txt", "the report");
       auto journal = StartRun();
       StrandFile(*journal, files.TextOf(u"report.txt"));
       return journal;
     },
     0, 1},
    {"a running copy's finished run stays while it holds it", [](TempFolder&) { return RenamingRun(); }, 0, 1},
    {"a file that is no journal stays",
     [](TempFolder&) {
       EXPECT_TRUE(platform::MakeJournalFolder(platform::JournalFolder()).ok());
       const std::u16string path = JoinJournalPath(platform::JournalFolder(), NewJournalName());
       platform::SysResult made;
       auto file = platform::JournalFile::Create(path, made);
       EXPECT_TRUE(file && file->Append("not a journal\n").ok());
       return std::unique_ptr<RunJournal>();
     },
     0, 1},
};

TEST(UninstallJournals, OnlyWhatNoOneNeedsGoes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    JournalHome home;
    TempFolder files;
    auto held = c.make(files);
    ASSERT_EQ(JournalPaths(home.Folder()).size(), 1u);
    const JournalRemoval removal = RemoveJournals();
    EXPECT_EQ(removal.folder, home.Folder());
    EXPECT_EQ(removal.removed, c.removed);
    EXPECT_EQ(removal.kept, c.kept);
    EXPECT_EQ(JournalPaths(home.Folder()).size(), std::size_t(c.kept));
    // A stranded file is back under its name unless its run is still at work.
    if (files.Names().size() == 1 && !held) {
      EXPECT_EQ(files.Names()[0], u"report.txt");
    }
  }
}

struct Asked {
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  Session session{ui, settings};
};

TEST(UninstallJournals, NoJournalsNoQuestion) {
  JournalHome home;
  Asked a;
  UninstallJournals(a.session);
  EXPECT_TRUE(a.ui.questions.empty());
}

TEST(UninstallJournals, NoKeepsThemYesTellsWhatStayedAndWhere) {
  JournalHome home;
  RenamingRun();
  auto running = StartRun();  // another copy at work
  {
    Asked a;
    a.ui.answer = false;
    UninstallJournals(a.session);
    ASSERT_EQ(a.ui.questions.size(), 1u);
    EXPECT_EQ(a.ui.questions[0], u"変換の記録（元に戻すための記録）も全て削除しますか？\n" + home.Folder());
    EXPECT_EQ(JournalPaths(home.Folder()).size(), 2u);
    EXPECT_TRUE(a.ui.messages.empty());
  }
  Asked a;
  UninstallJournals(a.session);
  EXPECT_EQ(JournalPaths(home.Folder()).size(), 1u);
  ASSERT_EQ(a.ui.messages.size(), 1u);
  EXPECT_EQ(a.ui.messages[0],
            u"実行中のMorvane2が使用中か、元に戻せていないファイルがあるため、変換の記録 1 件は削除しませんでした。\n" +
                home.Folder());
}

}  // namespace
