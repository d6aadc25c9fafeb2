// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the undo's run log: each file put back or skipped, the skip's reason, the tally, and the refusals.
#include "core/journal/JournalRunLog.h"

#include "core/AutoRun.h"
#include "core/Session.h"
#include "core/journal/FileMover.h"
#include "core/journal/RunJournal.h"
#include "platform/SysError.h"
#include "tests/core/JournalHome.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;

struct Fixture {
  Fixture() : session(ui, settings) {}
  std::vector<std::u16string> LogLines() const {
    std::vector<std::u16string> lines;
    for (int i = 0; i < session.log.Count(); ++i) lines.push_back(session.log.Line(i));
    return lines;
  }
  coretest::JournalHome home;
  TempFolder folder;
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session;
};

// Of two files renamed, one is taken away before the undo and another file stands under the other's old name:
// both are skipped, each with its reason, and the undo ends as a run does.
TEST(UndoLog, SkippedFilesSayWhyAndTheUndoEndsWithTheTally) {
  Fixture f;
  for (const char16_t* name : {u"one.txt", u"two.txt", u"three.txt"}) {
    f.folder.Write(name, "content");
    ASSERT_TRUE(f.session.targets.Gaibu_ListInAdd(f.folder.TextOf(name)));
  }
  // Full width, so that the old names are other names where letter case is not told apart too.
  core::AllFileExe(f.session, 5);
  ASSERT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"ｏｎｅ.txt", u"ｔｈｒｅｅ.txt", u"ｔｗｏ.txt"}));
  std::filesystem::remove(f.folder.NativeOf(u"ｏｎｅ.txt"));
  f.folder.Write(u"two.txt", "a newcomer");
  f.session.log.RefreshForm();

  const core::UndoReport report = core::UndoLastRunLogged(f.session);
  EXPECT_EQ(core::UndoRefusalMessage(report), u"");
  const std::vector<std::u16string> lines = f.LogLines();
  ASSERT_EQ(lines.size(), 12u) << lines.size();
  // The last file renamed goes back first.
  EXPECT_EQ(lines[1], u"　ファイル名を");
  EXPECT_NE(lines[4].find(u"ｔｗｏ.txt ]"), std::u16string::npos);
  EXPECT_EQ(lines[5], u"　ファイル名を変更できませんでした");
  EXPECT_EQ(lines[6], u"　同じ名前のファイルが既にあります");
  EXPECT_EQ(lines[8], u"　ファイル名を変更できませんでした");
  EXPECT_EQ(lines[9], u"　ファイルが見つかりません");
  EXPECT_EQ(lines[10], u"変更 1件　変更なし 0件　失敗 2件");
  EXPECT_EQ(lines[11], u"全て終了しました");
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"three.txt", u"two.txt", u"ｔｗｏ.txt"}));
}

// A run whose journal has an intent without its outcome, and the file gone since from both its names: the undo
// cannot tell where the run left it, and says the file is not found rather than leaving its reason line empty.
TEST(UndoLog, AFileTheJournalLostSaysItIsNotFound) {
  Fixture f;
  f.folder.Write(u"kept.txt", "content");
  f.folder.Write(u"gone.txt", "content");
  {
    core::JournalOpenError error;
    const std::unique_ptr<core::RunJournal> journal = core::RunJournal::Start(5, error);
    ASSERT_TRUE(journal);
    std::uint64_t kept = 0, gone = 0;
    ASSERT_TRUE(
        journal->Intent(kept, f.folder.TextOf(u"kept.txt"), f.folder.TextOf(u"ｋｅｐｔ.txt"), {},
                        core::IdentityAt(f.folder.TextOf(u"kept.txt")), false)
            .ok());
    std::filesystem::rename(f.folder.NativeOf(u"kept.txt"), f.folder.NativeOf(u"ｋｅｐｔ.txt"));
    ASSERT_TRUE(journal->Outcome(kept, core::MoveOutcome::Done, {}, 0).ok());
    ASSERT_TRUE(
        journal->Intent(gone, f.folder.TextOf(u"gone.txt"), f.folder.TextOf(u"ｇｏｎｅ.txt"), {},
                        core::IdentityAt(f.folder.TextOf(u"gone.txt")), false)
            .ok());
    ASSERT_TRUE(journal->Mark("finished").ok());
  }
  std::filesystem::remove(f.folder.NativeOf(u"gone.txt"));

  core::UndoLastRunLogged(f.session);
  const std::vector<std::u16string> lines = f.LogLines();
  const auto at = std::find(lines.begin(), lines.end(), u"　ファイル名を変更できませんでした");
  ASSERT_NE(at, lines.end());
  ASSERT_NE(at + 1, lines.end());
  EXPECT_EQ(*(at + 1), u"　ファイルが見つかりません");
  EXPECT_EQ(f.folder.Names(), (std::vector<std::u16string>{u"kept.txt"}));
}

// A refusal names the journals' folder, as the run's refusal does, and the system's reason in the same language.
TEST(UndoLog, TheRefusalsGiveTheFolderAndTheReason) {
  coretest::JournalHome home;
  core::UndoReport busy;
  busy.found = true;
  busy.busy = true;
  EXPECT_EQ(core::UndoRefusalMessage(busy),
            u"その変換の記録は別のMorvane2が使用中のため、元に戻せません。\n" + home.Folder());
  core::UndoReport unwritable;
  unwritable.found = true;
  unwritable.error = platform::NotFoundError();
  EXPECT_EQ(core::UndoRefusalMessage(unwritable), u"変換の記録を書き込めないため、元に戻せません。\n" + home.Folder() +
                                                      u"\nファイルまたはフォルダが見つかりません");
  EXPECT_EQ(core::UndoRefusalMessage(core::UndoReport{}), u"");
}

}  // namespace
