// SPDX-License-Identifier: GPL-3.0-or-later
// The run journal: its text read back exactly, the replay after a crash at every point of a hop, undo and the
// kept runs. Every case works on real files and proves their contents are all still there.
#include "core/RunLog.h"
#include "core/basMorvane.h"
#include "core/journal/FileMover.h"
#include "core/journal/JournalOutput.h"
#include "core/journal/JournalRecovery.h"
#include "core/journal/JournalRunLog.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalText.h"
#include "core/journal/JournalUndo.h"
#include "core/journal/RunJournal.h"
#include "core/res/Language.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"
#include "platform/SysError.h"
#include "platform/Text.h"
#include "platform/TextEscape.h"
#include "tests/core/FaultFs.h"
#include "tests/core/JournalHome.h"
#include "tests/support/CaseBlindFs.h"
#include "tests/support/ForwardingFs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#ifndef _WIN32
#include "platform/posix/RenameNoReplace.h"
#include "tests/support/ForwardingFs.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#endif

namespace {

namespace fs = std::filesystem;
using namespace core;
using coretest::JournalHome;
using testsupport::ContentSet;
using testsupport::TempFolder;

std::string ReadAll(const std::u16string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadJournalBytes(path, bytes).ok());
  return bytes;
}

std::unique_ptr<RunJournal> StartRun(std::int16_t mode = 2) {
  JournalOpenError error;
  auto journal = RunJournal::Start(mode, error);
  EXPECT_TRUE(journal) << platform::NativeFromText(JournalOpenErrorMessage(error));
  return journal;
}

// The intent of a move as the mover records it, with the identity of the file there now.
std::uint64_t Intent(RunJournal& journal, const std::u16string& from, const std::u16string& to,
                     const std::u16string& temporary = {}) {
  std::uint64_t number = 0;
  EXPECT_TRUE(journal.Intent(number, from, to, temporary, IdentityAt(from), false).ok());
  return number;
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
  for (const auto& name : names) Intent(*journal, u"/d/" + name, u"/e/" + name, u"/t/" + name);
  const Journal read = ParseJournal(ReadAll(journal->Path()));
  ASSERT_TRUE(read.valid);
  EXPECT_EQ(read.version, 2);
  EXPECT_EQ(read.mode, 5);
  EXPECT_EQ(read.pid, platform::CurrentProcessId());
  ASSERT_EQ(read.moves.size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(read.moves[i].from, u"/d/" + names[i]);
    EXPECT_EQ(read.moves[i].to, u"/e/" + names[i]);
    EXPECT_EQ(read.moves[i].temporary, u"/t/" + names[i]);
  }
  // One line per record: nothing in a name breaks one.
  const std::string text = ReadAll(journal->Path());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + static_cast<long>(std::size(names)));
}

// The workers of a parallel run record through one journal at once: every record stays whole, every intent has a
// number of its own, and a link is recorded under the move its own thread has in hand, not another thread's.
TEST(JournalText, TheRecordsOfSeveralThreadsStayWholeAndNumberedOnce) {
  JournalHome home;
  auto journal = StartRun(2);
  constexpr int kThreads = 8;
  constexpr int kBatches = 200;
  constexpr int kPerBatch = 4;
  std::vector<std::thread> threads;
  std::vector<std::vector<std::uint64_t>> numbers(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&journal, &numbers, t] {
      const std::u16string folder = u"/w" + platform::TextFromUtf8(std::to_string(t)) + u"/";
      for (int b = 0; b < kBatches; ++b) {
        std::vector<PlannedMove> moves;
        for (int i = 0; i < kPerBatch; ++i) {
          const std::u16string name = platform::TextFromUtf8(std::to_string(b * kPerBatch + i));
          moves.push_back({folder + u"f" + name, folder + u"F" + name, FileIdentity{1, 2, 3}});
        }
        std::vector<std::uint64_t> got;
        ASSERT_TRUE(journal->Intents(got, moves).ok());
        for (std::size_t i = 0; i < got.size(); ++i) {
          journal->Moving(got[i]);
          // The link fallback's second name of every second move, made while the move is in hand.
          if (i % 2 == 0) {
            ASSERT_TRUE(journal->BeforeLink(moves[i].from, moves[i].to));
            journal->LinkSettled(moves[i].from, moves[i].to);
          }
          ASSERT_TRUE(journal->Outcome(got[i], MoveOutcome::Done, {}, 0).ok());
          numbers[t].push_back(got[i]);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_TRUE(journal->Mark("finished").ok());
  const Journal read = ParseJournal(ReadAll(journal->Path()));
  ASSERT_TRUE(read.valid);
  EXPECT_TRUE(read.finished);
  ASSERT_EQ(read.moves.size(), static_cast<std::size_t>(kThreads * kBatches * kPerBatch));
  std::set<std::uint64_t> seen;
  for (const JournalMove& move : read.moves) {
    EXPECT_TRUE(seen.insert(move.number).second) << "number " << move.number << " given twice";
    EXPECT_EQ(move.outcome, MoveOutcome::Done);
  }
  EXPECT_EQ(journal->MovesDone(), read.moves.size());
  ASSERT_EQ(read.links.size(), read.moves.size() / 2);
  for (const JournalLink& link : read.links) {
    const JournalMove* move = read.MoveNumbered(link.number);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(link.from, move->from);
    EXPECT_EQ(link.to, move->to);
    EXPECT_FALSE(link.open);
  }
}

// A crash cuts the journal anywhere: the torn record is passed over, and what the next writer appends stands on a
// line of its own.
TEST(JournalText, ATornLineIsCutOffThereAndTheNextRecordsStandAlone) {
  const std::string head = std::string(kJournalHeader) + "\nrun\tt\tpid 1\tmode 0\n" +
                           JournalMoveLine(7513, u"/a", u"/A", u"/a" + kTempSuffix, FileIdentity{1, 2, 3}) +
                           JournalMoveLine(7742, u"/b", u"/B", {}, FileIdentity{1, 4, 5});
  const struct {
    const char* name;
    std::string tail;
  } cases[] = {
      {"a line without its end", "done\t77"},
      {"NUL bytes of blocks never written", std::string("done\t7742\n", 5) + std::string(40, '\0')},
      {"a number cut short", "done\t75"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Journal torn = ParseJournal(head + c.tail);
    ASSERT_EQ(torn.moves.size(), 2u);
    EXPECT_EQ(torn.moves[0].outcome, MoveOutcome::Unknown);
    EXPECT_EQ(torn.moves[1].outcome, MoveOutcome::Unknown);
    EXPECT_TRUE(torn.endsTorn);
    // What the replay appends after it.
    const Journal mended = ParseJournal(head + c.tail + kTornLineEnd + JournalDoneLine(7513));
    EXPECT_EQ(mended.moves[0].outcome, MoveOutcome::Done);
    EXPECT_EQ(mended.moves[1].outcome, MoveOutcome::Unknown);
    EXPECT_FALSE(mended.endsTorn);
    EXPECT_FALSE(JournalTailFinished(head + c.tail + kTornLineEnd));
  }
  EXPECT_FALSE(ParseJournal("not a journal\n").valid);
}

// Which file a name holds: by its number, and where the volume numbers files anew on a rename (FAT, exFAT, FUSE:
// exfat-fuse does so for the hop's temporary name), by size and modification time too; it reads back exactly.
TEST(JournalText, IdentityPerFileSystem) {
  const FileIdentity recorded{7, 100, 0, 42, 1700000000123456789u, true};
  const struct {
    const char* name;
    FileIdentity now;
    bool same;
  } cases[] = {
      {"the same number", {7, 100, 0, 99, 5, false}, true},
      {"renumbered, same size and time", {7, 231, 0, 42, 1700000000123456789u, true}, true},
      {"renumbered, written since", {7, 231, 0, 42, 1700000000999999999u, true}, false},
      {"renumbered, another size", {7, 231, 0, 43, 1700000000123456789u, true}, false},
      {"another volume", {8, 100, 0, 42, 1700000000123456789u, true}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(recorded.SameFile(c.now), c.same);
  }
  // Where numbers are kept (ext4, NTFS), a renumbered file of the same size and time is another file.
  EXPECT_FALSE((FileIdentity{7, 100, 0, 42, 5, false}).SameFile({7, 231, 0, 42, 5, false}));
  const Journal read =
      ParseJournal(std::string(kJournalHeader) + "\n" + JournalMoveLine(1, u"/a", u"/b", {}, recorded));
  ASSERT_EQ(read.moves.size(), 1u);
  ASSERT_TRUE(read.moves[0].identity);
  EXPECT_EQ(read.moves[0].identity->modified, recorded.modified);
  EXPECT_TRUE(read.moves[0].identity->looseNumbers);
}

// Journals of the format before keep being read: a hop of three renames is one move.
TEST(JournalText, AFormatOneHopIsOneMove) {
  const std::u16string tmp = u"/p/a.txt" + kTempSuffix;
  const std::string head = std::string(kJournalHeaderV1) + "\nrun\tt\tpid 1\tmode 0\n" +
                           "rename\t1\t/p/a.txt\t/p/A.TXT\nfailed\t1\n" + "rename\t2\t/p/a.txt\t" +
                           platform::EscapedText(tmp, false) + "\nok\t2\t1:2:3\n";
  const std::string second = "rename\t3\t" + platform::EscapedText(tmp, false) + "\t/p/A.TXT\n";
  const struct {
    const char* name;
    std::string rest;
    MoveOutcome outcome;
  } cases[] = {
      {"on the temporary name", "", MoveOutcome::Unknown},
      {"the second step not said", second, MoveOutcome::Unknown},
      {"done", second + "ok\t3\t1:2:3\n", MoveOutcome::Done},
      {"back after the new name was taken",
       second + "failed\t3\nrename\t4\t" + platform::EscapedText(tmp, false) + "\t/p/a.txt\nok\t4\t1:2:3\n",
       MoveOutcome::NotMoved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Journal read = ParseJournal(head + c.rest + "finished\tt\n");
    ASSERT_EQ(read.moves.size(), 2u);
    EXPECT_EQ(read.moves[0].outcome, MoveOutcome::NotMoved);
    EXPECT_EQ(read.moves[1].from, u"/p/a.txt");
    EXPECT_EQ(read.moves[1].temporary, tmp);
    EXPECT_EQ(read.moves[1].outcome, c.outcome);
    EXPECT_EQ(read.RenamedCount(), c.outcome == MoveOutcome::Done ? 1u : 0u);
  }
}

class JournalReplay : public testing::Test {
public:
  JournalHome home;
  TempFolder folder;
  std::u16string Old() { return folder.TextOf(u"report.txt"); }
  std::u16string Temp() { return Old() + kTempSuffix; }
  std::u16string AsciiTemp() { return Old() + kAsciiTempSuffix; }
  std::u16string New() { return folder.TextOf(u"renamed.txt"); }
  std::u16string Other() { return folder.TextOf(u"elsewhere.txt"); }
};

// How far a move got before the process died, and what the disk holds then.
struct CrashCase {
  const char* name;
  std::function<void(RunJournal&, JournalReplay&)> crash;
  std::vector<std::u16string> namesAfter;
  std::vector<RecoveryItem::Kind> report;
  std::vector<UndoItem::Kind> undo;  // what an undo then does, file by file
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the
// bytes of the struct.
void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

// A rename the journal hears nothing of: either the step whose outcome the crash swallowed, or the
// work of another program.
platform::SysResult DiskRename(const std::u16string& from, const std::u16string& to) {
  return platform::Fs().RenameNoReplace(from, to);
}

// The bare name, as folder.Names() lists it; JournalReplay::Temp() gives the whole path.
const std::u16string kTmp = u"report.txt" + kTempSuffix;
using K = RecoveryItem::Kind;

using U = UndoItem::Kind;

const CrashCase kCrashes[] = {
    {"before a direct rename",
     [](RunJournal& j, JournalReplay& t) { Intent(j, t.Old(), t.New()); },
     {u"report.txt"},
     {},
     {}},
    {"a direct rename made, its outcome not written",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New());
       (void)DiskRename(t.Old(), t.New());
     },
     {u"renamed.txt"},
     {},
     {U::PutBack}},
    {"a direct rename made, then another file put in its place",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New());
       (void)DiskRename(t.Old(), t.New());
       (void)DiskRename(t.New(), t.Other());
       t.folder.Write(u"renamed.txt", "a newcomer");
     },
     {u"elsewhere.txt", u"renamed.txt"},
     {K::CannotTell},
     {}},
    {"a link made and the old name not yet unlinked",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New());
       fs::create_hard_link(t.folder.NativeOf(u"report.txt"), t.folder.NativeOf(u"renamed.txt"));
     },
     {u"renamed.txt"},
     {K::ExtraName},
     {U::PutBack}},
    {"a link recorded and made, the old name not yet unlinked",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New());
       EXPECT_TRUE(j.BeforeLink(t.Old(), t.New()));
       fs::create_hard_link(t.folder.NativeOf(u"report.txt"), t.folder.NativeOf(u"renamed.txt"));
     },
     {u"renamed.txt"},
     {K::ExtraName},
     {U::PutBack}},
    {"a link recorded, not yet made",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New());
       EXPECT_TRUE(j.BeforeLink(t.Old(), t.New()));
     },
     {u"report.txt"},
     {},
     {}},
    {"a link recorded and made, and another file put under the old name",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New());
       EXPECT_TRUE(j.BeforeLink(t.Old(), t.New()));
       fs::create_hard_link(t.folder.NativeOf(u"report.txt"), t.folder.NativeOf(u"renamed.txt"));
       fs::remove(t.folder.NativeOf(u"report.txt"));
       t.folder.Write(u"report.txt", "a newcomer");
     },
     {u"renamed.txt", u"report.txt"},
     {},
     {U::NameTaken}},
    {"the hop's first step linked, its old name not yet unlinked",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New(), t.Temp());
       EXPECT_TRUE(j.BeforeLink(t.Old(), t.Temp()));
       fs::create_hard_link(t.folder.NativeOf(u"report.txt"), t.folder.NativeOf(kTmp));
     },
     {u"report.txt"},
     {K::ExtraName, K::Restored},
     {}},
    {"before the hop's first step",
     [](RunJournal& j, JournalReplay& t) { Intent(j, t.Old(), t.New(), t.Temp()); },
     {u"report.txt"},
     {},
     {}},
    {"on the temporary name",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New(), t.Temp());
       (void)DiskRename(t.Old(), t.Temp());
     },
     {u"report.txt"},
     {K::Restored},
     {}},
    {"on the ASCII temporary name",
     [](RunJournal& j, JournalReplay& t) {
       const std::uint64_t number = Intent(j, t.Old(), t.New(), t.Temp());
       EXPECT_TRUE(j.Temporary(number, t.AsciiTemp()).ok());
       (void)DiskRename(t.Old(), t.AsciiTemp());
     },
     {u"report.txt"},
     {K::Restored},
     {}},
    {"on the ASCII temporary name before its record",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New(), t.Temp());
       (void)DiskRename(t.Old(), t.AsciiTemp());
     },
     {u"report.txt"},
     {K::Restored},
     {}},
    {"the hop's second step made, its outcome not written",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New(), t.Temp());
       (void)DiskRename(t.Old(), t.Temp());
       (void)DiskRename(t.Temp(), t.New());
     },
     {u"renamed.txt"},
     {},
     {U::PutBack}},
    {"the old name taken by another file since",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New(), t.Temp());
       (void)DiskRename(t.Old(), t.Temp());
       t.folder.Write(u"report.txt", "newcomer");
     },
     {u"report.txt", kTmp},
     {K::NameTaken},
     {U::NameTaken}},
    {"neither name exists any more",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New(), t.Temp());
       (void)DiskRename(t.Old(), t.Temp());
       (void)DiskRename(t.Temp(), t.Other());
     },
     {u"elsewhere.txt"},
     {K::CannotTell},
     {}},
    {"an empty placeholder claims the new name",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New());
       j.BeforePlaceholder(t.Old(), t.New());
       t.folder.Write(u"renamed.txt", "");
     },
     {u"report.txt"},
     {K::Removed},
     {}},
    {"the placeholder already replaced by the file",
     [](RunJournal& j, JournalReplay& t) {
       Intent(j, t.Old(), t.New());
       j.BeforePlaceholder(t.Old(), t.New());
       (void)DiskRename(t.Old(), t.New());
     },
     {u"renamed.txt"},
     {},
     {U::PutBack}},
};

class CrashPoints : public JournalReplay, public testing::WithParamInterface<CrashCase> {};

TEST_P(CrashPoints, TheNextStartSettlesEveryMoveAndTheUndoIsExact) {
  const CrashCase& c = GetParam();
  folder.Write(u"report.txt", "the report");
  std::u16string path;
  {
    auto journal = StartRun();
    path = journal->Path();
    c.crash(*journal, *this);
  }  // dropped without its end, as a killed process leaves it
  // Every content, once: a second name of one file (a hard link) that the replay removes is no loss.
  const auto contents = [&] {
    const auto all = ContentSet(folder.Contents());
    std::set<std::string> distinct(all.begin(), all.end());
    distinct.erase("");  // nor is a placeholder removed
    return distinct;
  };
  const auto expected = contents();

  const RecoveryReport report = RecoverJournals();
  std::vector<K> kinds;
  for (const auto& item : report.items) kinds.push_back(item.kind);
  EXPECT_EQ(kinds, c.report);
  EXPECT_TRUE(report.unreadable.empty());
  EXPECT_EQ(folder.Names(), c.namesAfter);
  EXPECT_EQ(contents(), expected);
  const Journal replayed = ParseJournal(ReadAll(path));
  EXPECT_TRUE(replayed.finished);
  for (const JournalMove& move : replayed.moves) EXPECT_NE(move.outcome, MoveOutcome::Unknown);
  EXPECT_TRUE(RecoverJournals().items.empty()) << "replayed twice";

  const UndoReport undo = UndoLastRun();
  EXPECT_EQ(undo.found, !c.undo.empty());
  std::vector<U> undone;
  for (const auto& item : undo.items) undone.push_back(item.kind);
  EXPECT_EQ(undone, c.undo);
  if (undo.found) {
    EXPECT_EQ(undo.Clean(), c.undo == std::vector<U>{U::PutBack});
  }
  if (c.undo == std::vector<U>{U::PutBack}) {
    EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"report.txt"});
    EXPECT_EQ(folder.Contents()[u"report.txt"], "the report");
  }
  EXPECT_EQ(contents(), expected);
}

// GoogleTest accepts only letters, digits and underscores here, so "between the two renames"
// becomes between_the_two_renames.
INSTANTIATE_TEST_SUITE_P(Journal, CrashPoints, testing::ValuesIn(kCrashes), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
  return name;
});

TEST_F(JournalReplay, ALiveRunsJournalIsLeftToItsOwner) {
  folder.Write(u"report.txt", "the report");
  {
    auto journal = StartRun();
    Intent(*journal, Old(), New(), Temp());
    (void)DiskRename(Old(), Temp());
    EXPECT_TRUE(RecoverJournals().items.empty());
    EXPECT_EQ(folder.Names(), std::vector<std::u16string>{kTmp});
  }
  EXPECT_EQ(RecoverJournals().items.size(), 1u);
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"report.txt"});
}

TEST_F(JournalReplay, AFinishedRunIsNotReplayed) {
  folder.Write(u"a.txt" + kTempSuffix, "a file of the user's that only looks like ours");
  auto journal = StartRun();
  EXPECT_TRUE(journal->Mark("finished").ok());
  journal.reset();
  EXPECT_TRUE(RecoverJournals().items.empty());
  EXPECT_EQ(folder.Names().size(), 1u);
}

// The journal a full disk tore: the record cut off is passed over, the replay's records stand on lines of their
// own, and the undo takes the whole run back.
TEST_F(JournalReplay, ATornJournalIsReplayedAndUndoneWhole) {
  for (int i = 0; i < 3; ++i) folder.Write(u"f" + std::u16string(1, u'0' + i) + u".txt", std::to_string(i));
  const auto contents = folder.Contents();
  std::u16string path;
  {
    auto journal = StartRun();
    path = journal->Path();
    for (int i = 0; i < 3; ++i) {
      const std::u16string name(1, u'0' + i);
      (void)MoveFile(journal.get(), folder.TextOf(u"f" + name + u".txt"), folder.TextOf(u"g" + name + u".txt"));
    }
  }
  // The last record's line end never reached the disk, and its outcome with it.
  std::string bytes = ReadAll(path);
  bytes.resize(bytes.rfind("done\t3") + 5);
  std::ofstream(platform::NativeFromText(path), std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_TRUE(RecoverJournals().Clean());
  const Journal replayed = ParseJournal(ReadAll(path));
  ASSERT_EQ(replayed.moves.size(), 3u);
  for (const JournalMove& move : replayed.moves) EXPECT_EQ(move.outcome, MoveOutcome::Done);
  const UndoReport undo = UndoLastRun();
  EXPECT_TRUE(undo.Clean());
  EXPECT_EQ(undo.items.size(), 3u);
  EXPECT_EQ(folder.Contents(), contents);
}

class JournalUndo : public JournalReplay {
protected:
  // A finished run over the files: each old name to its new one.
  void Run(const std::vector<std::pair<std::u16string, std::u16string>>& renames) {
    auto journal = StartRun(0);
    for (const auto& [from, to] : renames) (void)MoveFile(journal.get(), folder.TextOf(from), folder.TextOf(to));
    EXPECT_TRUE(journal->Mark("finished").ok());
  }
};

TEST_F(JournalUndo, EachUndoTakesBackTheRunBefore) {
  folder.Write(u"a.txt", "a");
  folder.Write(u"b.txt", "b");
  const auto contents = folder.Contents();
  Run({{u"a.txt", u"a1.txt"}, {u"b.txt", u"b1.txt"}});
  // This moves a file the first run had already renamed, so the undos only work newest first:
  // first.txt to a1.txt, and then a1.txt to a.txt.
  Run({{u"a1.txt", u"first.txt"}});
  ASSERT_EQ(folder.Names(), (std::vector<std::u16string>{u"b1.txt", u"first.txt"}));

  // The newest run comes first. renamed counts files, not disk renames: the two hops of the older
  // run are four renames but give 2.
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
  // An undone run stays in the history but is not offered for undo again.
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
  // The first two hops fail and return. Then "taken" goes to x.txt, "c" to taken.txt and "b" to
  // c.txt. Undo must run backwards: c.txt has to free its name before taken.txt can return to it,
  // and taken.txt before x.txt can.
  Run({{u"b.txt", u"taken.txt"},
       {u"c.txt", u"b.txt"},
       {u"taken.txt", u"x.txt"},
       {u"c.txt", u"taken.txt"},
       {u"b.txt", u"c.txt"}});
  ASSERT_EQ(folder.Names(), (std::vector<std::u16string>{u"c.txt", u"taken.txt", u"x.txt"}));
  EXPECT_TRUE(UndoLastRun().Clean());
  // Comparing names alone would not do, since a wrong order could leave the right names on swapped
  // contents.
  EXPECT_EQ(folder.Contents(), contents);
}

TEST_F(JournalUndo, AFileChangedSinceIsSkippedAndNothingIsReplaced) {
  for (const char16_t* name : {u"a.txt", u"b.txt", u"c.txt", u"d.txt"})
    folder.Write(name, platform::NativeFromText(name));
  Run({{u"a.txt", u"a1.txt"}, {u"b.txt", u"b1.txt"}, {u"c.txt", u"c1.txt"}, {u"d.txt", u"d1.txt"}});
  ASSERT_TRUE(DiskRename(folder.TextOf(u"a1.txt"), folder.TextOf(u"moved.txt")).ok());  // by another program
  fs::remove(folder.NativeOf(u"b1.txt"));  // removed, and a new file in its place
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

// Where the folder ignores case, every change of letter case hops; the run and its undo each write one record per
// hop, and a kill in the undo's hop is settled by the next start before the undo goes on.
TEST_F(JournalUndo, ACaseOnlyRunComesBackThroughOneRecordPerHop) {
  testsupport::CaseBlindFs caseBlind;
  for (const char16_t* name : {u"alpha.txt", u"beta.txt", u"gamma.txt"})
    folder.Write(name, platform::NativeFromText(name));
  const auto contents = folder.Contents();
  Run({{u"alpha.txt", u"ALPHA.TXT"}, {u"beta.txt", u"BETA.TXT"}, {u"gamma.txt", u"GAMMA.TXT"}});
  ASSERT_EQ(folder.Names(), (std::vector<std::u16string>{u"ALPHA.TXT", u"BETA.TXT", u"GAMMA.TXT"}));
  const std::u16string path = RunHistory()[0].path;
  std::size_t hops = 0;
  for (const JournalMove& move : ParseJournal(ReadAll(path)).moves) hops += move.Hop() ? 1 : 0;
  EXPECT_EQ(hops, 3u);

  // An undo killed on the temporary name of its second file.
  {
    coretest::FaultFs faults;
    faults.beforeRename = [&](int, const std::u16string& from, const std::u16string& to) {
      if (from == folder.TextOf(u"BETA.TXT" + kTempSuffix) && to == folder.TextOf(u"beta.txt")) throw 1;
    };
    EXPECT_THROW(UndoLastRun(), int);
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"ALPHA.TXT", u"BETA.TXT" + kTempSuffix, u"gamma.txt"}));
  const RecoveryReport replay = RecoverJournals();
  EXPECT_TRUE(replay.Clean());
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"ALPHA.TXT", u"BETA.TXT", u"gamma.txt"}));
  const UndoReport undo = UndoLastRun();
  EXPECT_TRUE(undo.Clean());
  EXPECT_EQ(undo.items.size(), 2u);
  EXPECT_EQ(folder.Contents(), contents);
  const std::vector<RunSummary> history = RunHistory();
  EXPECT_EQ(history[0].renamed, 3u);  // what the run renamed, undone or not
  EXPECT_EQ(history[0].toUndo, 0u);
  EXPECT_TRUE(history[0].undone);
}

// A FUSE driver (exfat-fuse) as the kernel fronts it: a spelling under which the file was once found (the new
// name of a case-only change, looked up by the hop's direct attempt) keeps its own entry in the kernel's cache
// for about a second after the file has left it, so a lookup there right after a kill still finds the file that
// now bears the temporary name. Only the folder's listing says it is not there.
class KernelCacheFs : public testsupport::ForwardingFs {
public:
  KernelCacheFs(std::u16string cached, std::u16string now) : m_cached(std::move(cached)), m_now(std::move(now)) {}
  std::optional<platform::EntryInfo> Lookup(const std::u16string& path) override {
    return Real().Lookup(path == m_cached ? m_now : path);
  }

private:
  const platform::ScopedFileSystem m_scope{*this};
  std::u16string m_cached;
  std::u16string m_now;
};

class StaleSpelling : public JournalReplay {
public:
  // The journal as a run killed on the hop's temporary name left it, its lines appended after those of `start`.
  std::u16string KilledOnTheTemporaryName(const std::u16string& from, const std::u16string& to,
                                          const std::string& start) {
    const std::u16string temporary = from + kTempSuffix;
    const std::optional<FileIdentity> identity = IdentityAt(from);
    std::u16string path;
    {
      auto journal = StartRun(0);
      path = journal->Path();
    }
    platform::SysResult opened;
    bool busy = false;
    auto file = platform::JournalFile::OpenExisting(path, opened, busy);
    EXPECT_TRUE(file);
    if (!file) return path;
    EXPECT_TRUE(file->Append(start + JournalMoveLine(7, from, to, {}, identity) +
                             JournalFailedLine(7, platform::ExistsError()) +
                             JournalMoveLine(8, from, to, temporary, identity) +
                             JournalPlaceholderLine(from, temporary) + JournalGoneLine(temporary))
                    .ok());
    EXPECT_TRUE(DiskRename(from, temporary).ok());
    return path;
  }
};

TEST_F(StaleSpelling, ARunKilledOnTheTemporaryNameIsPutBackThoughTheNewNameStillAnswers) {
  testsupport::CaseBlindFs caseBlind;
  folder.Write(u"report.txt", "the report");
  const std::u16string path = KilledOnTheTemporaryName(Old(), folder.TextOf(u"REPORT.TXT"), "");
  ASSERT_EQ(folder.Names(), std::vector<std::u16string>{kTmp});
  {
    KernelCacheFs cache(folder.TextOf(u"REPORT.TXT"), Temp());
    const RecoveryReport report = RecoverJournals();
    ASSERT_EQ(report.items.size(), 1u);
    EXPECT_EQ(report.items[0].kind, K::Restored);
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"report.txt"});
    EXPECT_EQ(ParseJournal(ReadAll(path)).moves[1].outcome, MoveOutcome::NotMoved);
    EXPECT_FALSE(UndoLastRun().found);  // the run renamed nothing
  }
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"report.txt", "the report"}}));
}

TEST_F(StaleSpelling, AnUndoKilledOnTheTemporaryNameIsFinishedThoughTheOldNameStillAnswers) {
  testsupport::CaseBlindFs caseBlind;
  folder.Write(u"REPORT.TXT", "the report");
  // The run that made REPORT.TXT of report.txt, finished; its undo killed halfway through its own hop.
  const std::optional<FileIdentity> identity = IdentityAt(folder.TextOf(u"REPORT.TXT"));
  const std::string run = JournalMoveLine(1, Old(), folder.TextOf(u"REPORT.TXT"), Temp(), identity) +
                          JournalDoneLine(1) + JournalMarkLine("finished", u"t") + JournalMarkLine("undo", u"t");
  const std::u16string temporary = folder.TextOf(u"REPORT.TXT" + kTempSuffix);
  (void)KilledOnTheTemporaryName(folder.TextOf(u"REPORT.TXT"), Old(), run);
  ASSERT_EQ(folder.Names(), std::vector<std::u16string>{u"REPORT.TXT" + kTempSuffix});
  {
    KernelCacheFs cache(Old(), temporary);
    const RecoveryReport report = RecoverJournals();
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"REPORT.TXT"});
  }
  const UndoReport undo = UndoLastRun();
  EXPECT_TRUE(undo.Clean());
  ASSERT_EQ(undo.items.size(), 1u);
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"report.txt", "the report"}}));
}

// The undo puts back no file whose place the journal does not establish, and says so.
TEST_F(JournalUndo, AFileTheReplayCouldNotFindIsNamedAndTheUndoFails) {
  folder.Write(u"a.txt", "a");
  folder.Write(u"b.txt", "b");
  {
    auto journal = StartRun();
    (void)MoveFile(journal.get(), folder.TextOf(u"a.txt"), folder.TextOf(u"a1.txt"));
    Intent(*journal, folder.TextOf(u"b.txt"), folder.TextOf(u"b1.txt"));
    (void)DiskRename(folder.TextOf(u"b.txt"), folder.TextOf(u"moved.txt"));  // by another program meanwhile
  }
  EXPECT_FALSE(RecoverJournals().Clean());
  const UndoReport undo = UndoLastRun();
  EXPECT_FALSE(undo.Clean());
  ASSERT_EQ(undo.items.size(), 2u);
  EXPECT_EQ(undo.items[0].kind, UndoItem::Kind::Unknown);
  EXPECT_EQ(undo.items[0].oldPath, folder.TextOf(u"b.txt"));
  EXPECT_EQ(undo.items[1].kind, UndoItem::Kind::PutBack);
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"a.txt", u"moved.txt"}));
}

// Counts the appends that reach the journal file.
class CountingOutput final : public JournalOutput {
public:
  CountingOutput(std::unique_ptr<JournalOutput> inner, int& appends) : m_inner(std::move(inner)), m_appends(appends) {}
  platform::SysResult Append(const std::string& bytes) override {
    ++m_appends;
    return m_inner->Append(bytes);
  }
  platform::SysResult Sync() override { return m_inner->Sync(); }
  platform::SysResult Remove(const std::u16string& path) override { return m_inner->Remove(path); }

private:
  std::unique_ptr<JournalOutput> m_inner;
  int& m_appends;
};

// A batch's intents are in the file, in one write, before the first of its files moves; the outcomes wait for the
// next write. A kill in the middle of the batch leaves intents without outcomes: the next start settles them from
// the disk and the undo takes back exactly the files that moved.
TEST_F(JournalReplay, ABatchsIntentsAreInTheFileBeforeItsFirstRename) {
  const std::vector<std::u16string> names = {u"a.txt", u"b.txt", u"c.txt", u"d.txt"};
  for (const std::u16string& name : names) folder.Write(name, platform::NativeFromText(name));
  const auto contents = folder.Contents();
  const auto moved = [](const std::u16string& name) { return name.substr(0, 1) + u"-moved.txt"; };
  int appends = 0;
  std::u16string path;
  std::string atKill;
  {
    const ScopedJournalOutputWrapper counting([&](std::unique_ptr<JournalOutput> inner) {
      return std::make_unique<CountingOutput>(std::move(inner), appends);
    });
    auto journal = StartRun();
    path = journal->Path();
    MoveBatch batch(journal.get());
    for (const std::u16string& name : names) batch.Add({folder.TextOf(name), folder.TextOf(moved(name)), std::nullopt});
    const int before = appends;
    ASSERT_TRUE(batch.Record().ok());
    EXPECT_EQ(appends, before + 1);

    std::vector<std::size_t> intentsAtRename;
    coretest::FaultFs fs;
    fs.beforeRename = [&](int count, const std::u16string&, const std::u16string&) {
      atKill = ReadAll(path);
      const Journal now = ParseJournal(atKill);
      intentsAtRename.push_back(now.moves.size());
      for (const JournalMove& move : now.moves) EXPECT_TRUE(move.identity.has_value());
      if (count == 3) throw 1;  // the process dies on the third file
    };
    EXPECT_THROW(
        {
          for (const std::u16string& name : names)
            EXPECT_TRUE(batch.Next(folder.TextOf(name), folder.TextOf(moved(name))).Ok());
        },
        int);
    EXPECT_EQ(intentsAtRename, (std::vector<std::size_t>{4, 4, 4}));
    EXPECT_EQ(appends, before + 1);
  }
  // The journal as the kill left it: the four intents, no outcome.
  for (const JournalMove& move : ParseJournal(atKill).moves) EXPECT_EQ(move.outcome, MoveOutcome::Unknown);
  std::ofstream(platform::NativeFromText(path), std::ios::binary | std::ios::trunc) << atKill;

  EXPECT_TRUE(RecoverJournals().Clean());
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"a-moved.txt", u"b-moved.txt", u"c.txt", u"d.txt"}));
  std::vector<MoveOutcome> settled;
  for (const JournalMove& move : ParseJournal(ReadAll(path)).moves) settled.push_back(move.outcome);
  EXPECT_EQ(settled, (std::vector<MoveOutcome>{MoveOutcome::Done, MoveOutcome::Done, MoveOutcome::NotMoved,
                                               MoveOutcome::NotMoved}));
  const UndoReport undo = UndoLastRun();
  EXPECT_TRUE(undo.Clean());
  EXPECT_EQ(undo.items.size(), 2u);
  EXPECT_EQ(folder.Contents(), contents);
}

// Each outcome rides on the next write: a run of single moves writes once per move, and a batch once for all.
TEST_F(JournalReplay, OutcomesRideOnTheNextWrite) {
  for (const char16_t* name : {u"a.txt", u"b.txt", u"c.txt", u"d.txt"}) folder.Write(name, "x");
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batch" : "one at a time");
    int appends = 0;
    std::u16string path;
    {
      const ScopedJournalOutputWrapper counting([&](std::unique_ptr<JournalOutput> inner) {
        return std::make_unique<CountingOutput>(std::move(inner), appends);
      });
      auto journal = StartRun();
      path = journal->Path();
      // The single moves take a.txt to a.txt1, the batch a.txt1 on to a.txt2.
      const auto from = [&](const std::u16string& name) { return folder.TextOf(name + (batched ? u"1" : u"")); };
      const auto to = [&](const std::u16string& name) { return folder.TextOf(name + (batched ? u"2" : u"1")); };
      const std::vector<std::u16string> names = {u"a.txt", u"b.txt", u"c.txt", u"d.txt"};
      MoveBatch batch(journal.get());
      for (const std::u16string& name : names) {
        if (batched) {
          batch.Add({from(name), to(name), std::nullopt});
        } else {
          EXPECT_TRUE(MoveFile(journal.get(), from(name), to(name)).Ok());
        }
      }
      if (batched) {
        ASSERT_TRUE(batch.Record().ok());
        for (const std::u16string& name : names) EXPECT_TRUE(batch.Next(from(name), to(name)).Ok());
      }
      EXPECT_TRUE(journal->Mark("finished").ok());
      EXPECT_EQ(journal->MovesDone(), 4u);
    }
    // The intents (four, or one for the batch), the mark with the last outcomes: the header and the run's line
    // were in the file before the run's records went to it.
    EXPECT_EQ(appends, batched ? 2 : 5);
    std::vector<MoveOutcome> outcomes;
    for (const JournalMove& move : ParseJournal(ReadAll(path)).moves) outcomes.push_back(move.outcome);
    EXPECT_EQ(outcomes, std::vector<MoveOutcome>(4, MoveOutcome::Done));
  }
}

#ifndef _WIN32
// Where RENAME_NOREPLACE is not offered (ntfs-3g), every rename links the new name and unlinks the old one. The
// tests force that way on the local disk.
class LinkFallbackFs final : public testsupport::ForwardingFs {
public:
  platform::SysResult RenameNoReplace(const std::u16string& from, const std::u16string& to) override {
    return platform::posix::RenameNoReplaceNative(platform::NativeFromText(from), platform::NativeFromText(to),
                                                  platform::posix::RenameStrategy::HardLink);
  }
};

// The names whose unlink fails (EBUSY), or at whose unlink the process dies as a kill would end it.
std::set<std::string> g_unlinkFails;
std::string g_killAt;

int TestUnlink(const char* path) {
  if (path == g_killAt) raise(SIGKILL);
  if (g_unlinkFails.count(path)) {
    errno = EBUSY;
    return -1;
  }
  return unlink(path);
}

class LinkFallback : public JournalUndo {
protected:
  LinkFallback() {
    static const platform::posix::LinkCalls calls{&link, &TestUnlink};
    platform::posix::SetLinkCalls(&calls);
    folder.Write(u"report.txt", "the report");
  }
  ~LinkFallback() override {
    platform::posix::SetLinkCalls(nullptr);
    g_unlinkFails.clear();
    g_killAt.clear();
  }
  static std::uint64_t Links(const fs::path& path) { return fs::hard_link_count(path); }
  LinkFallbackFs fallback;
  platform::ScopedFileSystem scoped{fallback};
};

// Neither name could be unlinked: the run says the file was not renamed and it is under its old name as the
// journal records; the next start removes the second name, also from a finished journal.
TEST_F(LinkFallback, AFailedUnlinkLeavesTwoNamesUntilTheNextStartRemovesTheNewOne) {
  g_unlinkFails = {folder.NativeOf(u"report.txt").string(), folder.NativeOf(u"renamed.txt").string()};
  std::u16string path;
  {
    auto journal = StartRun();
    path = journal->Path();
    const MoveReport moved = MoveFile(journal.get(), Old(), New());
    EXPECT_EQ(moved.error, EBUSY);
    EXPECT_TRUE(journal->Mark("finished").ok());
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"renamed.txt", u"report.txt"}));
  EXPECT_FALSE(JournalTailFinished(ReadAll(path))) << "the open link is read again at the next start";
  EXPECT_FALSE(UndoLastRun().found) << "the run renamed nothing";

  g_unlinkFails.clear();
  const RecoveryReport report = RecoverJournals();
  ASSERT_EQ(report.items.size(), 1u);
  EXPECT_EQ(report.items[0].kind, K::ExtraName);
  EXPECT_EQ(report.items[0].made, New());
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"report.txt"});
  EXPECT_EQ(folder.Contents()[u"report.txt"], "the report");
  EXPECT_EQ(Links(folder.NativeOf(u"report.txt")), 1u);
  EXPECT_TRUE(JournalTailFinished(ReadAll(path)));
  EXPECT_TRUE(RecoverJournals().items.empty());
}

// The undo of a run whose file was left under two names: the name the journal records is kept, and the other
// moves of the run go back.
TEST_F(LinkFallback, AnUndoFirstRemovesTheSecondNameOfAFileTheRunLeftUnderTwo) {
  folder.Write(u"other.txt", "the other");
  g_unlinkFails = {folder.NativeOf(u"report.txt").string(), folder.NativeOf(u"renamed.txt").string()};
  {
    auto journal = StartRun();
    EXPECT_TRUE(MoveFile(journal.get(), folder.TextOf(u"other.txt"), folder.TextOf(u"other2.txt")).Ok());
    EXPECT_FALSE(MoveFile(journal.get(), Old(), New()).Ok());
    EXPECT_TRUE(journal->Mark("finished").ok());
  }
  g_unlinkFails.clear();
  const UndoReport undo = UndoLastRun();
  EXPECT_TRUE(undo.Clean());
  EXPECT_EQ(folder.Names(), (std::vector<std::u16string>{u"other.txt", u"report.txt"}));
  EXPECT_EQ(folder.Contents()[u"report.txt"], "the report");
  EXPECT_EQ(folder.Contents()[u"other.txt"], "the other");
  EXPECT_TRUE(RecoverJournals().items.empty());
}

// A real kill between the link and the unlink: the child process dies there; the next start keeps the new name
// and the undo brings the file back.
TEST_F(LinkFallback, AKillBetweenTheLinkAndTheUnlink) {
  for (const bool hop : {false, true}) {
    SCOPED_TRACE(hop ? "the hop's first step" : "a direct rename");
    g_killAt = folder.NativeOf(u"report.txt").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto journal = StartRun();
      if (hop) {
        // The hop as the mover makes it, its first step through the link.
        std::uint64_t number = 0;
        (void)journal->Intent(number, Old(), New(), Temp(), IdentityAt(Old()), false);
        (void)platform::Fs().RenameNoReplace(Old(), Temp());
      } else {
        (void)MoveFile(journal.get(), Old(), New());
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed at the unlink";
    g_killAt.clear();
    EXPECT_EQ(folder.Names().size(), 2u);

    const RecoveryReport report = RecoverJournals();
    EXPECT_TRUE(report.Clean());
    ASSERT_FALSE(report.items.empty());
    EXPECT_EQ(report.items[0].kind, K::ExtraName);
    EXPECT_EQ(report.items[0].made, Old());
    const std::u16string left = hop ? u"report.txt" : u"renamed.txt";
    EXPECT_EQ(folder.Names(), std::vector<std::u16string>{left});
    EXPECT_EQ(folder.Contents()[left], "the report");
    EXPECT_EQ(Links(folder.NativeOf(left)), 1u);
    if (!hop) {
      EXPECT_TRUE(UndoLastRun().Clean());
      EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"report.txt"});
      EXPECT_EQ(folder.Contents()[u"report.txt"], "the report");
    }
  }
}
#endif

TEST(JournalStore, TheLastTwentyRunsAreKeptAndAnUnfinishedOneToo) {
  JournalHome home;
  TempFolder files;
  auto unfinished = StartRun();  // held open: its owner is still at work
  for (int i = 0; i < 25; ++i) {
    const std::u16string name = u"file" + platform::TextFromNative(std::to_string(i));
    files.Write(name, "contents");
    auto run = StartRun();
    EXPECT_TRUE(MoveFile(run.get(), files.TextOf(name), files.TextOf(name + u".new")).Ok());
    EXPECT_TRUE(run->Mark("finished").ok());
  }
  const auto paths = JournalPaths(home.Folder());
  EXPECT_EQ(paths.size(), kKeptJournals + 1);
  EXPECT_EQ(paths.front(), unfinished->Path());
}

#ifndef _WIN32
// A journal planted by someone else who can write the folder would have the replay rename the user's files at
// their will: such a folder is not read at all, and a journal that is not the user's own is left out and named.
class PlantedJournal : public JournalReplay {
public:
  // An unfinished journal that would take the user's file from a temporary-looking name to one of its own.
  void Plant(const fs::path& where) {
    folder.Write(u"victim.txt" + kTempSuffix, "the user's");
    std::ofstream(where, std::ios::binary) << kJournalHeader << "\nrun\tt\tpid 1\tmode 0\n"
                                           << JournalMoveLine(1, folder.TextOf(u"planted.txt"), folder.TextOf(u"x.txt"),
                                                              folder.TextOf(u"victim.txt" + kTempSuffix), std::nullopt);
  }
  fs::path JournalFolder() { return fs::path(platform::NativeFromText(home.Folder())); }
  void ExpectUntouched() {
    EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"victim.txt" + kTempSuffix});
    EXPECT_TRUE(RunHistory().empty());
  }
};

TEST_F(PlantedJournal, AFolderOthersMayWriteIsNotRead) {
  fs::create_directories(JournalFolder());
  Plant(JournalFolder() / "20260101-000000-000-1-0001.journal");
  fs::permissions(JournalFolder(), fs::perms::all);
  const RecoveryReport report = RecoverJournals();
  EXPECT_NE(report.refused.find(u"may be written by other users"), std::u16string::npos);
  EXPECT_FALSE(report.Clean());
  EXPECT_TRUE(report.items.empty());
  EXPECT_FALSE(UndoLastRun().refused.empty());
  EXPECT_NE(RecoveryRefusalMessage(report).find(home.Folder()), std::u16string::npos);
  JournalOpenError error;
  EXPECT_FALSE(RunJournal::Start(0, error));  // nor is a journal written there
  EXPECT_FALSE(JournalOpenErrorMessage(error).empty());
  ExpectUntouched();
  fs::permissions(JournalFolder(), fs::perms::owner_all);
}

TEST_F(PlantedJournal, AFolderThatIsALinkIsNotRead) {
  TempFolder elsewhere;
  fs::create_directories(JournalFolder().parent_path());
  fs::create_directory_symlink(elsewhere.Path(), JournalFolder());
  Plant(elsewhere.Path() / "20260101-000000-000-1-0001.journal");
  EXPECT_NE(RecoverJournals().refused.find(u"symbolic link"), std::u16string::npos);
  ExpectUntouched();
}

TEST_F(PlantedJournal, AJournalThatIsALinkIsLeftOutAndNamed) {
  TempFolder elsewhere;
  fs::create_directories(JournalFolder());
  fs::permissions(JournalFolder(), fs::perms::owner_all);
  Plant(elsewhere.Path() / "planted");
  fs::create_symlink(elsewhere.Path() / "planted", JournalFolder() / "20260101-000000-000-1-0001.journal");
  const RecoveryReport report = RecoverJournals();
  EXPECT_TRUE(report.refused.empty());
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_NE(report.skipped[0].find(u"symbolic link"), std::u16string::npos);
  EXPECT_TRUE(report.items.empty());
  ExpectUntouched();
}

TEST_F(PlantedJournal, AnotherUsersFolderIsNotRead) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the journal folder to another uid";
  fs::create_directories(JournalFolder());
  fs::permissions(JournalFolder(), fs::perms::owner_all);
  Plant(JournalFolder() / "20260101-000000-000-1-0001.journal");
  ASSERT_EQ(chown(JournalFolder().c_str(), 65534, 65534), 0);
  EXPECT_NE(RecoverJournals().refused.find(u"belongs to another user"), std::u16string::npos);
  ExpectUntouched();
  // A journal of another user's in the user's own folder is left out the same way.
  ASSERT_EQ(chown(JournalFolder().c_str(), 0, 0), 0);
  ASSERT_EQ(chown((JournalFolder() / "20260101-000000-000-1-0001.journal").c_str(), 65534, 65534), 0);
  EXPECT_EQ(RecoverJournals().skipped.size(), 1u);
  ExpectUntouched();
}
#endif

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

// The window's journal messages follow the language of the texts; the default keeps today's Japanese.
TEST(JournalRunLog, TheMessagesFollowTheLanguage) {
  const JournalOpenError error{u"/home/u/.local/state/Pelkora's Soft/Morvane2", 0, u"why"};
  RecoveryReport refused;
  refused.refused = u"the folder";
  for (const auto language : {core::Language::Japanese, core::Language::English}) {
    core::SetTextLanguage(language);
    const bool english = language == core::Language::English;
    EXPECT_EQ(UndoQuestion(2), english ? u"Undo the last run (2 files)?" : u"直前の変換（2件）を元に戻しますか？");
    EXPECT_EQ(JournalOpenErrorMessage(error).rfind(english ? u"The record" : u"変換の記録を保存", 0), 0u);
    EXPECT_EQ(JournalMarkErrorMessage(u"/j", 5).rfind(english ? u"The record" : u"変換の記録を閉じ", 0), 0u);
    EXPECT_EQ(RecoveryRefusalMessage(refused).rfind(english ? u"Records" : u"他のユーザー", 0), 0u);
  }
  core::SetTextLanguage(core::Language::Japanese);
}

TEST(JournalRunLog, WhatTheReplayDidIsLoggedAsRenames) {
  TempFolder folder;
  const auto in = [&](const std::u16string& name) { return folder.TextOf(name); };
  RecoveryReport report;
  // None of these files is on disk; the log is made from the report alone.
  report.items = {{RecoveryItem::Kind::Restored, in(u"a.txt" + kTempSuffix), in(u"a.txt"), 0},
                  {RecoveryItem::Kind::Removed, in(u"B.TXT"), in(u"b.txt"), 0},
                  {RecoveryItem::Kind::NameTaken, in(u"c.txt" + kTempSuffix), in(u"c.txt"), 17},
                  {RecoveryItem::Kind::CannotTell, in(u"e.txt" + kTempSuffix), in(u"e.txt"), 0}};
  RunLog log;
  LogRecovery(log, report);
  std::vector<std::u16string> lines;
  for (int i = 0; i < log.Count(); ++i) lines.push_back(log.Line(i));
  const auto shown = [&](const std::u16string& name) { return u"[ " + names::ShortDispPath(in(name)) + u" ]"; };
  // Four items give eight lines: four for Restored, none for Removed and two each for the others.
  // NameTaken is shown under the temporary name, where the file still is, CannotTell under the old
  // name. The 17 does not appear.
  EXPECT_EQ(lines, (std::vector<std::u16string>{shown(u"a.txt" + kTempSuffix), u"　ファイル名を", u"　[ a.txt ]",
                                                u"　に変更しました", shown(u"c.txt" + kTempSuffix),
                                                u"　ファイル名を変更できませんでした", shown(u"e.txt"),
                                                u"　ファイル名を変更できませんでした"}));
}

}  // namespace

namespace {

// Fails one append (whole, or after half of its bytes reached the file) or one flush, counted across every journal
// output opened while it is set; everything else reaches the file.
struct Faults {
  enum class Kind { Write, ShortWrite, Sync };
  Kind kind = Kind::Write;
  int at = 0;  // the call that fails, from 1; 0 for none
  int appends = 0;
  int syncs = 0;
  bool fired = false;
};

class FaultyOutput final : public JournalOutput {
public:
  FaultyOutput(std::unique_ptr<JournalOutput> inner, Faults& faults) : m_inner(std::move(inner)), m_faults(faults) {}
  platform::SysResult Append(const std::string& bytes) override {
    const bool fail = m_faults.kind != Faults::Kind::Sync && ++m_faults.appends == m_faults.at;
    if (!fail) return m_inner->Append(bytes);
    m_faults.fired = true;
    if (m_faults.kind == Faults::Kind::ShortWrite) (void)m_inner->Append(bytes.substr(0, bytes.size() / 2));
    return {ENOSPC};
  }
  platform::SysResult Sync() override {
    if (m_faults.kind == Faults::Kind::Sync && ++m_faults.syncs == m_faults.at) {
      m_faults.fired = true;
      return {EIO};
    }
    return m_inner->Sync();
  }
  platform::SysResult Remove(const std::u16string& path) override { return m_inner->Remove(path); }

private:
  std::unique_ptr<JournalOutput> m_inner;
  Faults& m_faults;
};

class JournalFaults : public JournalReplay {
public:
  void SetUp() override {
    for (const char16_t* name : {u"alpha.txt", u"beta.txt", u"gamma.txt"})
      folder.Write(name, platform::NativeFromText(name));
    contents = folder.Contents();
  }
  // A run that hops every file (the folder ignores case here) and stops at the first record it cannot write.
  void RunHops() {
    JournalOpenError error;
    auto journal = RunJournal::Start(0, error);
    if (!journal) return;
    for (const char16_t* name : {u"alpha.txt", u"beta.txt", u"gamma.txt"}) {
      std::u16string upper = name;
      for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c;
      if (MoveFile(journal.get(), folder.TextOf(name), folder.TextOf(upper)).recordError != 0) break;
    }
    (void)journal->Mark("finished");
  }
  // With the faults gone: the next start and an undo bring every file back whole, under its old name.
  void ExpectAllBack() {
    (void)RecoverJournals();
    while (UndoLastRun().found) {
    }
    EXPECT_EQ(folder.Contents(), contents);
    // Every move of the run and of the undo settled (a replay's own way back needs no outcome: it is never undone).
    for (const RunSummary& run : RunHistory()) {
      for (const JournalMove& move : ParseJournal(ReadAll(run.path)).moves) {
        if (!move.back) {
          EXPECT_NE(move.outcome, MoveOutcome::Unknown);
        }
      }
    }
  }
  std::map<std::u16string, std::string> contents;
  testsupport::CaseBlindFs caseBlind;
};

// Every record and every flush of a run, of its undo and of a replay fails in turn, whole or cut short: the step
// stops with the real error or goes on, and afterwards nothing is lost and everything comes back.
TEST_F(JournalFaults, AFailedWriteOrFlushAtAnyRecordLosesNothing) {
  for (const Faults::Kind kind : {Faults::Kind::Write, Faults::Kind::ShortWrite, Faults::Kind::Sync}) {
    for (const char* phase : {"run", "undo", "replay"}) {
      for (int at = 1;; ++at) {
        SCOPED_TRACE(std::string(phase) + " call " + std::to_string(at) + " kind " + std::to_string(int(kind)));
        Faults faults{kind, at};
        {
          JournalHome fresh;
          std::optional<ScopedJournalOutputWrapper> wrap;
          const auto arm = [&] {
            wrap.emplace([&](std::unique_ptr<JournalOutput> inner) {
              return std::make_unique<FaultyOutput>(std::move(inner), faults);
            });
          };
          if (std::string(phase) == "run") {
            arm();
            RunHops();
          } else if (std::string(phase) == "undo") {
            RunHops();
            arm();
            const UndoReport undo = UndoLastRun();
            if (faults.fired) {
              EXPECT_FALSE(undo.Clean());
            }
          } else {
            // A run killed on the temporary name of its second file, then a replay that fails.
            coretest::FaultFs kill;
            kill.beforeRename = [&](int, const std::u16string& from, const std::u16string&) {
              if (from == folder.TextOf(u"beta.txt" + kTempSuffix)) throw 1;
            };
            EXPECT_THROW(RunHops(), int);
            kill.beforeRename = nullptr;
            arm();
            (void)RecoverJournals();
          }
          wrap.reset();
          ExpectAllBack();
        }
        if (!faults.fired) break;  // past the last call of that phase
      }
    }
  }
}

}  // namespace
