// SPDX-License-Identifier: GPL-3.0-or-later
// The rename step against the real file system: read-only folders, other programs changing files mid-run,
// symbolic and hard links, files held open. Every case ends honestly and loses nothing.
#include "core/FileNames.h"
#include "core/InteractiveRun.h"
#include "core/Session.h"
#include "tests/core/FaultFs.h"
#include "tests/core/RenameRun.h"
#include "tests/platform/ReadOnlyFolder.h"
#include "tests/support/CaseBlindFs.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace coretest;
using testsupport::TempFolder;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under the folder (links not followed) by its path relative to the folder, with its content; a
// symbolic link shows as "-> target".
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) {
      tree[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      tree[name] = ReadAll(entry.path());
    } else if (entry.is_directory()) {
      tree[name] = "<folder>";
    }
  }
  return tree;
}

// A run view that does nothing but let the test act where the run lets events through, between two files.
class ActingView : public core::RunView {
public:
  std::function<void(int call)> onEvents;
  void SetConversionButtonsEnabled(bool) override {}
  void SetCancelEnabled(bool) override {}
  void SetPanesEnabled(bool) override {}
  void SetPaneMenusEnabled(bool) override {}
  void FilePaneSelectClear() override {}
  void FilePaneRefresh() override {}
  void RepaintTargets() override {}
  void ProcessEvents() override {
    if (onEvents) onEvents(++m_calls);
  }
  void BtnEnabledChange() override {}

private:
  int m_calls = 0;
};

struct SessionRun {
  SessionRun() : session(ui, settings) {}
  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> lines;
    for (int i = 0; i < session.log.Count(); ++i) lines.push_back(session.log.Line(i));
    return lines;
  }
  std::vector<std::u16string> Targets() const {
    std::vector<std::u16string> entries;
    for (int i = 0; i < session.targets.Count(); ++i) entries.push_back(session.targets.Entry(i));
    return entries;
  }
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session;
};

Lines Joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::u16string kAllDone = u"全て終了しました";

// ---- A folder that refuses changes ----

TEST(RealWorld, AReadOnlyFolderRefusesEveryModeAndKeepsTheFile) {
  TempFolder folder;
  folder.Write(u"readme.txt", "precious");
  testplatform::ReadOnlyFolder readOnly(folder.Path());
  if (!readOnly.Active()) GTEST_SKIP() << "cannot make a folder read-only here";
  for (const std::int16_t mode : {0, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    const std::u16string path = folder.TextOf(u"readme.txt");
    const Outcome outcome = Change(path, mode);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(FailedWithAReason(outcome.lines, path)) << Shown(outcome.lines);
    EXPECT_EQ(Tree(folder.Path()), (std::map<std::string, std::string>{{"readme.txt", "precious"}}));
  }
}

// ---- Another program changes the file between adding it and renaming it ----

struct Meanwhile {
  const char* name;
  std::function<void(const TempFolder&)> act;
  std::map<std::string, std::string> treeAfter;
};

TEST(RealWorld, AFileChangedByAnotherProgramAfterAddingFailsHonestly) {
  const Meanwhile cases[] = {
      {"removed", [](const TempFolder& f) { fs::remove(f.NativeOf(u"readme.txt")); }, {{"next.txt", "next"}}},
      {"renamed by another program",
       [](const TempFolder& f) { fs::rename(f.NativeOf(u"readme.txt"), f.NativeOf(u"elsewhere.txt")); },
       {{"elsewhere.txt", "precious"}, {"next.txt", "next"}}},
      {"replaced by a folder",
       [](const TempFolder& f) {
         fs::remove(f.NativeOf(u"readme.txt"));
         fs::create_directory(f.NativeOf(u"readme.txt"));
         std::ofstream(f.NativeOf(u"readme.txt/inside.txt")) << "inside";
       },
       {{"readme.txt", "<folder>"}, {"readme.txt/inside.txt", "inside"}, {"next.txt", "next"}}},
  };
  for (const std::int16_t mode : {0, 4}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      TempFolder folder;
      folder.Write(u"readme.txt", "precious");
      folder.Write(u"next.txt", "next");
      SessionRun run;
      ASSERT_TRUE(run.session.targets.Gaibu_ListInAdd(folder.TextOf(u"readme.txt")));
      ASSERT_TRUE(run.session.targets.Gaibu_ListInAdd(folder.TextOf(u"next.txt")));
      c.act(folder);
      ActingView view;
      core::RunInteractive(run.session, mode, view);
      auto expected = c.treeAfter;
      expected.erase("next.txt");
      expected["NEXT.TXT"] = "next";
      EXPECT_EQ(Tree(folder.Path()), expected);
      EXPECT_EQ(run.Lines(), Joined({FailedLines(folder.TextOf(u"readme.txt"), kFailed, kWhyGone),
                                     RenamedLines(folder.TextOf(u"next.txt"), folder.TextOf(u"NEXT.TXT")),
                                     {u"変更 1件　変更なし 0件　失敗 1件", kAllDone}}))
          << Shown(run.Lines());
      // The failure stays in the target list; the renamed file leaves it.
      EXPECT_EQ(run.Targets(), std::vector<std::u16string>{folder.TextOf(u"readme.txt")});
      ASSERT_EQ(run.session.renamed.Count(), 1);
      EXPECT_EQ(run.session.renamed.Entry(0), folder.TextOf(u"NEXT.TXT"));
    }
  }
}

// ---- The folder renamed while the run goes on ----

TEST(RealWorld, TheFolderRenamedBetweenTwoFilesFailsTheRestAndLosesNothing) {
  TempFolder top;
  top.MakeFolder(u"work");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) top.Write(u"work/" + platform::TextFromUtf8(name), name);
  SessionRun run;
  for (const auto& name : {u"a.txt", u"b.txt", u"c.txt"}) {
    ASSERT_TRUE(run.session.targets.Gaibu_ListInAdd(top.TextOf(u"work/" + std::u16string(name))));
  }
  ActingView view;
  // Events are let through before each file: the second call comes after the first file is done.
  view.onEvents = [&](int call) {
    if (call == 2) fs::rename(top.NativeOf(u"work"), top.NativeOf(u"moved"));
  };
  core::RunInteractive(run.session, 0, view);
  EXPECT_EQ(Tree(top.Path()),
            (std::map<std::string, std::string>{
                {"moved", "<folder>"}, {"moved/A.TXT", "a.txt"}, {"moved/b.txt", "b.txt"}, {"moved/c.txt", "c.txt"}}));
  EXPECT_EQ(run.Lines(), Joined({RenamedLines(top.TextOf(u"work/a.txt"), top.TextOf(u"work/A.TXT")),
                                 FailedLines(top.TextOf(u"work/b.txt"), kFailed, kWhyGone),
                                 FailedLines(top.TextOf(u"work/c.txt"), kFailed, kWhyGone),
                                 {u"変更 1件　変更なし 0件　失敗 2件", kAllDone}}))
      << Shown(run.Lines());
  EXPECT_EQ(run.Targets(), (std::vector<std::u16string>{top.TextOf(u"work/b.txt"), top.TextOf(u"work/c.txt")}));
}

// Between the two steps of the temporary-name hop (every folder taken as case-insensitive, so that the hop is
// taken): the folder moved away strands the file under the temporary name, the one case where it stays there,
// with one failure line. A new name taken meanwhile also takes the old name on such a folder, so the file stays
// under the temporary name there too, with both files whole.
TEST(RealWorld, AChangeBetweenTheTwoRenamesOfOneFileEndsInOneFailureLine) {
  const struct {
    const char* name;
    std::function<void(const TempFolder&)> act;
    std::map<std::string, std::string> treeAfter;
  } cases[] = {
      {"the folder moved",
       [](const TempFolder& top) { fs::rename(top.NativeOf(u"work"), top.NativeOf(u"moved")); },
       {{"moved", "<folder>"}, {"moved/readme.txt.Tmpらりぃ", "precious"}}},
      {"the new name taken by another program",
       [](const TempFolder& top) { std::ofstream(top.NativeOf(u"work/README.TXT")) << "theirs"; },
       {{"work", "<folder>"}, {"work/readme.txt.Tmpらりぃ", "precious"}, {"work/README.TXT", "theirs"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder top;
    top.MakeFolder(u"work");
    top.Write(u"work/readme.txt", "precious");
    const std::u16string path = top.TextOf(u"work/readme.txt");
    Outcome outcome;
    {
      testsupport::CaseBlindFs caseBlind;
      FaultFs fs;
      fs.beforeRename = [&](int count, const std::u16string&, const std::u16string&) {
        if (count == 3) c.act(top);
      };
      outcome = Change(path, 0);
    }
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(FailedWithAReason(outcome.lines, path)) << Shown(outcome.lines);
    EXPECT_TRUE(outcome.renamed.empty());
    EXPECT_EQ(Tree(top.Path()), c.treeAfter);
  }
}

// ---- Symbolic links: the link is what the list holds and what is renamed ----

TEST(RealWorld, ASymbolicLinkIsRenamedNeverItsTarget) {
  TempFolder folder;
  folder.MakeFolder(u"data");
  folder.Write(u"data/target.txt", "the target");
  folder.MakeFolder(u"links");
  const fs::path links = folder.NativeOf(u"links");
  fs::create_symlink("../data/target.txt", links / "relative.txt");
  fs::create_symlink(folder.NativeOf(u"data/target.txt"), links / "absolute.txt");
  const auto before = Tree(folder.Path());
  struct {
    std::u16string link;
    std::u16string renamed;
    std::int16_t mode;
  } cases[] = {{u"relative.txt", u"RELATIVE.TXT", 0}, {u"absolute.txt", u"ABSOLUTE.TXT", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf8FromText(c.link));
    testsupport::RecordingUi ui;
    core::TargetList targets(ui);
    const std::u16string path = folder.TextOf(u"links/" + c.link);
    // The canonical path is the link's own, not its target's.
    EXPECT_EQ(core::LongPathGet(path), path);
    ASSERT_TRUE(targets.Gaibu_ListInAdd(path));
    ASSERT_EQ(targets.Count(), 1);
    EXPECT_EQ(targets.Entry(0), path);
    const std::u16string newPath = folder.TextOf(u"links/" + c.renamed);
    const Outcome outcome = Change(path, c.mode);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.lines, RenamedLines(path, newPath)) << Shown(outcome.lines);
    EXPECT_TRUE(fs::is_symlink(folder.NativeOf(u"links/" + c.renamed)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.NativeOf(u"links/" + c.link))));
  }
  auto expected = before;
  expected["links/RELATIVE.TXT"] = expected["links/relative.txt"];
  expected["links/ABSOLUTE.TXT"] = expected["links/absolute.txt"];
  expected.erase("links/relative.txt");
  expected.erase("links/absolute.txt");
  EXPECT_EQ(Tree(folder.Path()), expected);
  EXPECT_EQ(ReadAll(folder.NativeOf(u"links/RELATIVE.TXT")), "the target");
}

TEST(RealWorld, LinksThatLeadToNoFileAreNotTaken) {
  TempFolder folder;
  folder.MakeFolder(u"sub");
  fs::create_symlink("missing.txt", folder.NativeOf(u"dangling.txt"));
  fs::create_symlink("sub", folder.NativeOf(u"to-folder"));
  fs::create_symlink("loop.txt", folder.NativeOf(u"loop.txt"));
  testsupport::RecordingUi ui;
  core::TargetList targets(ui);
  for (const auto& name : {u"dangling.txt", u"to-folder", u"loop.txt"}) {
    SCOPED_TRACE(platform::Utf8FromText(name));
    EXPECT_TRUE(targets.Gaibu_ListInAdd(folder.TextOf(name)));
  }
  EXPECT_EQ(targets.Count(), 0);
  EXPECT_TRUE(ui.messages.empty());
}

// A folder reached through a link keeps the link's name in the canonical path; the file inside is renamed.
TEST(RealWorld, AFileReachedThroughALinkedFolderIsRenamedInItsFolder) {
  TempFolder folder;
  folder.MakeFolder(u"real");
  folder.Write(u"real/readme.txt", "r");
  fs::create_symlink("real", folder.NativeOf(u"linked"));
  const std::u16string path = folder.TextOf(u"linked/readme.txt");
  EXPECT_EQ(core::LongPathGet(path), path);
  const Outcome outcome = Change(path, 0);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(Tree(folder.Path()), (std::map<std::string, std::string>{
                                     {"linked", "-> real"}, {"real", "<folder>"}, {"real/README.TXT", "r"}}));
}

// ---- Hard links: two names of one file ----

TEST(RealWorld, AHardLinkedFileKeepsItsOtherName) {
  TempFolder folder;
  folder.Write(u"a.txt", "shared");
  ASSERT_EQ(link(folder.NativeOf(u"a.txt").c_str(), folder.NativeOf(u"b.txt").c_str()), 0);
  const Outcome outcome = Change(folder.TextOf(u"a.txt"), 0);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"A.TXT", "shared"}, {u"b.txt", "shared"}}));
  EXPECT_TRUE(fs::equivalent(folder.NativeOf(u"A.TXT"), folder.NativeOf(u"b.txt")));
}

// readme.txt and README.TXT as two links of one file: rename(2) from one onto the other does nothing and reports
// success, so the step would claim a rename that never happened; it must refuse instead, and keep both names.
TEST(RealWorld, TwoLinksOfOneFileThatDifferInCaseAreBothKept) {
  for (const std::int16_t mode : {0, 4}) {
    SCOPED_TRACE(mode);
    TempFolder folder;
    folder.Write(u"readme.txt", "shared");
    ASSERT_EQ(link(folder.NativeOf(u"readme.txt").c_str(), folder.NativeOf(u"README.TXT").c_str()), 0);
    const std::u16string path = folder.TextOf(u"readme.txt");
    const Outcome outcome = Change(path, mode);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(FailedWithAReason(outcome.lines, path)) << Shown(outcome.lines);
    EXPECT_EQ(folder.Contents(),
              (std::map<std::u16string, std::string>{{u"README.TXT", "shared"}, {u"readme.txt", "shared"}}));
  }
}

// ---- A file another process holds open ----

// On POSIX an open file can be renamed: the holder keeps its handle and writes on into the renamed file.
TEST(RealWorld, AFileHeldOpenByAnotherProcessIsRenamedAndTheHolderWritesOn) {
  TempFolder folder;
  folder.Write(u"held.txt", "first;");
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = open(folder.NativeOf(u"held.txt").c_str(), O_WRONLY | O_APPEND);
    char byte = fd >= 0 ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(2);
    _exit(write(fd, "second", 6) == 6 ? 0 : 1);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  const Outcome outcome = Change(folder.TextOf(u"held.txt"), 0);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  int status = 0;
  waitpid(holder, &status, 0);
  for (const int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"HELD.TXT", "first;second"}}));
}

}  // namespace
