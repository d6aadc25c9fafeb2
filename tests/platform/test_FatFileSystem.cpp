// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the POSIX file system layer on a case-insensitive file system: a FAT image mounted through FUSE.
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/FatMount.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

namespace {

using platform::Fs;
using testsupport::FatMount;
using testsupport::FuseChecks;

// Helpers for the child process that touches the mount.
void Write(const FatMount& mount, const std::u16string& name, const std::string& content) {
  std::ofstream(platform::NativeFromText(mount.TextOf(name)), std::ios::binary) << content;
}

std::map<std::u16string, std::string> Contents(const FatMount& mount) {
  std::map<std::u16string, std::string> contents;
  DIR* dir = opendir(mount.Path().c_str());
  if (!dir) return contents;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st;
    if (name == "." || name == "..") continue;
    if (stat((mount.Path() / name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::ifstream in(mount.Path() / name, std::ios::binary);
    contents[platform::TextFromNative(name)] =
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  closedir(dir);
  return contents;
}

std::string Show(const std::map<std::u16string, std::string>& contents) {
  std::string text;
  for (const auto& [name, data] : contents) text += FuseChecks::Show(name) + "=" + data + " ";
  return text;
}

TEST(FatFileSystem, EntryNameGivesTheStoredSpelling) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run([&](FuseChecks& check) {
    Write(mount, u"readme.txt", "r");
    Write(mount, u"Mixed Case Name.Txt", "m");
    const struct {
      std::u16string asked;
      std::u16string stored;
    } cases[] = {
        {u"readme.txt", u"readme.txt"},
        {u"README.TXT", u"readme.txt"},
        {u"ReadMe.Txt", u"readme.txt"},
        {u"MIXED CASE NAME.TXT", u"Mixed Case Name.Txt"},
    };
    for (const auto& c : cases) {
      const auto found = Fs().EntryName(mount.TextOf(c.asked));
      check.Expect(found.has_value(), "EntryName finds " + FuseChecks::Show(c.asked));
      if (found) check.ExpectEq(*found, c.stored, "EntryName of " + FuseChecks::Show(c.asked));
    }
    check.Expect(!Fs().EntryName(mount.TextOf(u"missing.txt")), "EntryName of a missing file is nothing");
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

// On FUSE, RENAME_NOREPLACE fails with EINVAL and FAT has no hard links, so the last fallback runs here. A
// case-only rename is refused as taken, and the seam says the target is the file's own entry (the rename step
// then goes through a free name).
TEST(FatFileSystem, RenameRefusesEveryTakenNameAndTellsTheFilesOwnEntry) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run([&](FuseChecks& check) {
    Write(mount, u"readme.txt", "readme");
    Write(mount, u"other.txt", "other");

    const auto caseOnly = Fs().RenameNoReplace(mount.TextOf(u"readme.txt"), mount.TextOf(u"README.TXT"));
    check.ExpectEq(caseOnly.error, EEXIST, "a case-only rename of the same file");
    check.Expect(Fs().SameEntry(mount.TextOf(u"readme.txt"), mount.TextOf(u"README.TXT")),
                 "README.TXT names the entry of readme.txt");
    check.Expect(!Fs().SameEntry(mount.TextOf(u"readme.txt"), mount.TextOf(u"OTHER.TXT")),
                 "OTHER.TXT is another entry");
    check.Expect(Fs().Lookup(mount.TextOf(u"README.TXT")).has_value(), "README.TXT is found");
    const auto through = Fs().RenameNoReplace(mount.TextOf(u"readme.txt"), mount.TextOf(u"readme.tmp"));
    check.ExpectEq(through.error, 0, "to a free ASCII name");
    const auto back = Fs().RenameNoReplace(mount.TextOf(u"readme.tmp"), mount.TextOf(u"README.TXT"));
    check.ExpectEq(back.error, 0, "from there to the new spelling");
    const std::map<std::u16string, std::string> renamed = {{u"README.TXT", "readme"}, {u"other.txt", "other"}};
    check.Expect(Contents(mount) == renamed, "after the case-only rename: " + Show(Contents(mount)));

    const auto onto = Fs().RenameNoReplace(mount.TextOf(u"other.txt"), mount.TextOf(u"readme.txt"));
    check.ExpectEq(onto.error, EEXIST, "a rename onto another file in other letter case");
    check.Expect(Contents(mount) == renamed, "after the refused rename: " + Show(Contents(mount)));

    const auto free = Fs().RenameNoReplace(mount.TextOf(u"other.txt"), mount.TextOf(u"new name.txt"));
    check.ExpectEq(free.error, 0, "a rename to a free name");
    const std::map<std::u16string, std::string> moved = {{u"README.TXT", "readme"}, {u"new name.txt", "other"}};
    check.Expect(Contents(mount) == moved, "after the rename to a free name: " + Show(Contents(mount)));
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

// fusefat cannot store a name beyond ASCII, and a rename to one drops the file's directory entry before it
// fails; the rename must fail with the file still there, under its name, with its content.
TEST(FatFileSystem, ARenameToANameTheFileSystemCannotStoreLosesNothing) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run([&](FuseChecks& check) {
    Write(mount, u"readme.txt", "readme");
    for (const std::u16string target : {u"readme.txt.Tmpらりぃ", u"ＲＥＡＤＭＥ.txt", u"caf\u00E9.txt"}) {
      const auto result = Fs().RenameNoReplace(mount.TextOf(u"readme.txt"), mount.TextOf(target));
      check.Expect(!result.ok(), "the rename to " + FuseChecks::Show(target) + " fails");
      const std::map<std::u16string, std::string> intact = {{u"readme.txt", "readme"}};
      check.Expect(Contents(mount) == intact,
                   "after the rename to " + FuseChecks::Show(target) + ": " + Show(Contents(mount)));
    }
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

// FAT stores a long name in UTF-16 units: 255 of them fit, whatever their length in UTF-8 bytes.
TEST(FatFileSystem, NameFitsCountsUtf16Units) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run([&](FuseChecks& check) {
    check.Expect(Fs().NameFits(mount.Text(), std::u16string(255, u'a')), "255 ASCII letters fit");
    check.Expect(!Fs().NameFits(mount.Text(), std::u16string(256, u'a')), "256 ASCII letters do not");
    check.Expect(Fs().NameFits(mount.Text(), std::u16string(255, u'あ')), "255 kana (765 bytes) fit");
    check.Expect(!Fs().NameFits(mount.Text(), std::u16string(256, u'あ')), "256 kana do not");
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

// fusefat answers the FAT driver's ioctl with ENOTTY and has no extended attributes: it offers no short names.
TEST(FatFileSystem, FuseFatOffersNoShortNames) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run([&](FuseChecks& check) {
    Write(mount, u"Long File Name.txt", "l");
    Write(mount, u"readme.txt", "r");
    check.Expect(!Fs().ShortPath(mount.TextOf(u"Long File Name.txt")), "no short path for a long name");
    check.Expect(!Fs().ShortPath(mount.TextOf(u"readme.txt")), "no short path for an 8.3 name");
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

TEST(FatFileSystem, OpenCheckAndListing) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run([&](FuseChecks& check) {
    Write(mount, u"file.txt", "f");
    check.Expect(Fs().WriteFileAtomic(mount.TextOf(u"atomic.log"), "log").ok(), "the atomic write is made");
    mkdir(platform::NativeFromText(mount.TextOf(u"Folder")).c_str(), 0755);
    check.Expect(Fs().CanOpenForReading(mount.TextOf(u"FILE.TXT")), "a file in any letter case opens");
    check.Expect(!Fs().CanOpenForReading(mount.TextOf(u"folder")), "a folder does not");
    check.Expect(Fs().IsFolder(mount.TextOf(u"FOLDER")), "the folder is a folder");
    const auto entries = Fs().ListFolder(mount.Text());
    std::vector<std::u16string> names;
    if (entries) {
      for (const auto& entry : *entries) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    check.Expect(names == std::vector<std::u16string>{u"Folder", u"atomic.log", u"file.txt"},
                 "the listing holds exactly the three entries");
    check.Expect(Contents(mount)[u"atomic.log"] == "log", "the atomic write reached the file");
  });
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

// The watchdog itself: a body that never returns is stopped, and the test learns it hung.
TEST(FatMount, AHangingRunIsStoppedAndReported) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run(
      [&](FuseChecks&) {
        for (;;) pause();
      },
      std::chrono::seconds(1));
  EXPECT_TRUE(outcome.hung);
  EXPECT_FALSE(mount.Mounted());
  const auto after = mount.Run([&](FuseChecks&) {});
  EXPECT_FALSE(after.Passed());
}

// The check process's own output goes to a file of its own, and comes back in the report when it fails.
TEST(FatMount, ACheckProcessThatEndsAbnormallyIsReportedWithItsOutput) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  const auto outcome = mount.Run([&](FuseChecks&) {
    std::fputs("about to fail\n", stderr);
    std::fflush(stderr);
    _exit(5);
  });
  EXPECT_FALSE(outcome.hung);
  EXPECT_FALSE(outcome.Passed());
  EXPECT_NE(outcome.Report().find("ended abnormally"), std::string::npos) << outcome.Report();
  EXPECT_NE(outcome.Report().find("about to fail"), std::string::npos) << outcome.Report();
  EXPECT_TRUE(mount.Mounted());
}

// A FUSE call that gets no answer (the daemon stopped) waits inside the kernel, where the usual signals do not
// reach it: the watchdog must end the daemon, release the mount and the caller, and say the test hung.
TEST(FatMount, ACallThatNeverGetsAnAnswerIsReleasedAndReported) {
  MORVANE2_FAT_MOUNT_OR_SKIP(mount);
  ASSERT_GT(mount.DaemonPid(), 0);
  ASSERT_EQ(kill(mount.DaemonPid(), SIGSTOP), 0);
  // The stop is delivered asynchronously; only a daemon known to be stopped leaves the call unanswered.
  int status = 0;
  pid_t stopped = 0;
  for (int tries = 0; tries < 250 && stopped == 0; ++tries) {
    stopped = waitpid(mount.DaemonPid(), &status, WUNTRACED | WNOHANG);
    if (stopped == 0) usleep(20000);
  }
  if (stopped == 0) {
    kill(mount.DaemonPid(), SIGCONT);
    GTEST_SKIP() << "the fusefat daemon did not stop within 5 s of SIGSTOP";
  }
  ASSERT_EQ(stopped, mount.DaemonPid());
  ASSERT_TRUE(WIFSTOPPED(status));
  // Shared with the check process, which says here whether its call came back.
  void* shared = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* answer = static_cast<int*>(shared);
  *answer = -1;
  const auto start = std::chrono::steady_clock::now();
  const auto outcome = mount.Run(
      [&](FuseChecks& check) {
        struct stat st;
        const bool found = stat((mount.Path() / "never-answered.txt").c_str(), &st) == 0;
        *answer = found ? 0 : errno;
        check.Expect(!found, "the lookup cannot succeed");
      },
      std::chrono::seconds(2));
  const auto waited = std::chrono::steady_clock::now() - start;
  const int returned = *answer;
  munmap(answer, sizeof(int));
  if (!outcome.hung && returned > 0) {
    // Some kernels and sandboxes fail a call to a stopped daemon at once; then there is no hang to release.
    kill(mount.DaemonPid(), SIGCONT);
    GTEST_SKIP() << "the call to the stopped daemon came back at once (" << std::strerror(returned) << ")";
  }
  EXPECT_TRUE(outcome.hung);
  EXPECT_FALSE(outcome.Passed());
  EXPECT_NE(outcome.Report().find("hung past the time limit"), std::string::npos) << outcome.Report();
  EXPECT_FALSE(mount.Mounted());
  EXPECT_LT(waited, std::chrono::seconds(30));
}

}  // namespace
