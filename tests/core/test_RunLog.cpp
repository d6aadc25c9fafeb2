// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the run log: the 30000/30002 rule, its text, the clipboard copy and the log file.
#include "core/RunLog.h"

#include "names/PathStyle.h"
#include "tests/core/FaultFs.h"
#include "tests/core/ListRecorder.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using Kind = core::ListChange::Kind;
// Exercises a core::RunLog from appending lines through to its copy on the clipboard and its file
// on disk. Each test starts from a new log and feeds it with ListInAdd, then checks the line
// count, the current line or the joined text. A RecordingUi plays the user: the test presets the
// chosen name or the yes/no answer, and afterwards reads which questions, messages and clipboard
// writes were recorded. Saving runs against a TempFolder, and the bytes are read back to compare
// them exactly.
const std::u16string kOverwrite = u"ファイルが存在しています。上書きしてよろしいですか";
const std::u16string kSaveFailed = u"セーブできませんでした。";
const std::u16string kFilter = u"LogFile(*.LOG)|*.LOG|全てのファイル(*.*)|*.*";

// The decimal digits are plain ASCII, so widening them one by one gives the same number in UTF-16.
// The number tells the tests which line was dropped from the front.
std::u16string Numbered(int i) {
  const std::string digits = std::to_string(i);
  return u"line " + std::u16string(digits.begin(), digits.end());
}

// Binary mode keeps CR LF as two bytes on every platform. A file that cannot be opened reads as an
// empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RunLog, Appends1To30002OnlyAddThenEachDropsTheOldest) {
  core::RunLog log;
  EXPECT_EQ(log.CurrentLine(), -1);
  // An append drops the oldest line only when the current line is already past 30000. Append 30002
  // finds it at 30000 and still just adds; append 30003 finds 30001 and drops.
  for (int i = 1; i <= 30002; ++i) log.ListInAdd(Numbered(i));
  EXPECT_EQ(log.Count(), 30002);
  EXPECT_EQ(log.CurrentLine(), 30001);
  EXPECT_EQ(log.Line(0), Numbered(1));

  // Attached after the fill, so the counts below cover a single append.
  coretest::ListRecorder recorder(log);
  log.ListInAdd(Numbered(30003));
  EXPECT_EQ(log.Count(), 30002);
  EXPECT_EQ(log.Line(0), Numbered(2));
  EXPECT_EQ(log.Line(30001), Numbered(30003));
  EXPECT_EQ(log.CurrentLine(), 30001);
  EXPECT_EQ(recorder.CountOf(Kind::Removed), 1);
  EXPECT_EQ(recorder.CountOf(Kind::Inserted), 1);

  for (int i = 30004; i <= 30100; ++i) log.ListInAdd(Numbered(i));
  EXPECT_EQ(log.Count(), 30002);
  EXPECT_EQ(log.Line(0), Numbered(99));
  EXPECT_EQ(log.Line(log.Count() - 1), Numbered(30100));
}

TEST(RunLog, ACurrentLineMovedBackLetsTheLogGrowUntilItPasses30000Again) {
  core::RunLog log;
  for (int i = 1; i <= 30002; ++i) log.ListInAdd(Numbered(i));
  // Moving the current line back shows that the limit looks at its index and not at the count: two
  // more appends fit, giving 30004 lines.
  log.SetCurrentLine(29999);
  log.ListInAdd(u"a");  // current 29999 -> 30000
  log.ListInAdd(u"b");  // current 30000 -> 30001
  EXPECT_EQ(log.Count(), 30004);
  log.ListInAdd(u"c");  // current 30001: the oldest goes
  EXPECT_EQ(log.Count(), 30004);
  // One line left and one came, so the index stays at 30001 although the last line is now at
  // 30003.
  EXPECT_EQ(log.CurrentLine(), 30001);
  EXPECT_EQ(log.Line(log.Count() - 1), u"c");
}

TEST(RunLog, TextEndsEveryLineWithCrLfAndRefreshEmpties) {
  core::RunLog log;
  EXPECT_EQ(log.Text(), u"");
  log.ListInAdd(u"[ /a/b.txt ]");
  log.ListInAdd(u"　ファイル名を");
  log.ListInAdd(u"");
  // The empty third line still gets its own ending, hence the two CR LF pairs in a row.
  EXPECT_EQ(log.Text(), u"[ /a/b.txt ]\r\n　ファイル名を\r\n\r\n");
  log.RefreshForm();
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.CurrentLine(), -1);
}

TEST(RunLog, LogCopyPutsTheWholeLogOnTheClipboardOrEmptiesIt) {
  core::RunLog log;
  testsupport::RecordingUi ui;
  // Old content makes the copy of an empty log visible: it must overwrite the clipboard, not skip
  // it.
  ui.clipboard = u"something from before";
  log.LogCopy(ui);
  EXPECT_EQ(ui.clipboard, u"");
  EXPECT_EQ(ui.clipboardSets, 1);

  log.ListInAdd(u"one");
  log.ListInAdd(u"全て終了しました");
  log.LogCopy(ui);
  EXPECT_EQ(ui.clipboard, u"one\r\n全て終了しました\r\n");
}

TEST(RunLog, LogSaveAsksWithTheLogFilterAndWritesTheChosenFile) {
  testsupport::TempFolder folder;
  core::RunLog log;
  log.ListInAdd(u"[ /a/readme.txt ]");
  log.ListInAdd(u"　に変更しました");
  testsupport::RecordingUi ui;
  ui.saveName = folder.TextOf(u"run.LOG");
  log.LogSave(ui);
  ASSERT_EQ(ui.saveRequests.size(), 1u);
  EXPECT_EQ(ui.saveRequests[0], u".LOG|" + kFilter);
#ifndef _WIN32
  // The locale's character set, UTF-8 here; the Windows code page (CP932) is tested in tests/platform/win32.
  EXPECT_EQ(ReadAll(folder.NativeOf(u"run.LOG")), "[ /a/readme.txt ]\r\n　に変更しました\r\n");
#endif
  // The chosen file did not exist, so there is nothing to confirm.
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(RunLog, LogSaveWritesNothingWhenCancelledOrTheLogIsEmpty) {
  testsupport::TempFolder folder;
  testsupport::RecordingUi ui;
  core::RunLog log;
  ui.saveName = folder.TextOf(u"empty.LOG");
  log.LogSave(ui);
  // An empty log still asks for a name; it is the writing that is skipped.
  EXPECT_EQ(ui.saveRequests.size(), 1u);

  log.ListInAdd(u"line");
  ui.saveName = std::nullopt;
  log.LogSave(ui);
  // An empty name counts as no choice, just like the missing one above.
  ui.saveName = u"";
  log.LogSave(ui);
  EXPECT_TRUE(folder.Names().empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(RunLog, AnExistingFileIsReplacedOnlyAfterYes) {
  testsupport::TempFolder folder;
  folder.Write(u"run.LOG", "older log");
  core::RunLog log;
  log.ListInAdd(u"newer");
  testsupport::RecordingUi ui;

  ui.answer = false;
  log.LogWrite(ui, folder.TextOf(u"run.LOG"));
  EXPECT_EQ(ui.questions, std::vector<std::u16string>{kOverwrite});
  EXPECT_EQ(ReadAll(folder.NativeOf(u"run.LOG")), "older log");

  ui.answer = true;
  log.LogWrite(ui, folder.TextOf(u"run.LOG"));
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ReadAll(folder.NativeOf(u"run.LOG")), "newer\r\n");
  // A single name in the folder shows that replacing leaves no helper file behind.
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{u"run.LOG"});
}

TEST(RunLog, AFailedWriteShowsTheMessageAndLeavesTheExistingFileAsItWas) {
  testsupport::TempFolder folder;
  folder.Write(u"run.LOG", "the log of yesterday");
  core::RunLog log;
  log.ListInAdd(u"today");
  testsupport::RecordingUi ui;
  {
    // The braces end the lifetime of fs before the file is read back below.
    coretest::FaultFs fs;
    fs.failWrite = true;
    log.LogWrite(ui, folder.TextOf(u"run.LOG"));
  }
  EXPECT_EQ(ui.messages, std::vector<std::u16string>{kSaveFailed});
  EXPECT_EQ(ReadAll(folder.NativeOf(u"run.LOG")), "the log of yesterday");
}

TEST(RunLog, AFileThatCannotBeCreatedShowsTheMessage) {
  testsupport::TempFolder folder;
  core::RunLog log;
  log.ListInAdd(u"line");
  testsupport::RecordingUi ui;
  // The parent folder is missing, so the file cannot be created; the empty folder afterwards shows
  // that the parent is not created either.
  log.LogWrite(ui, folder.TextOf(u"no such folder") + names::Separator(names::NativeStyle) + u"run.LOG");
  EXPECT_EQ(ui.messages, std::vector<std::u16string>{kSaveFailed});
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
