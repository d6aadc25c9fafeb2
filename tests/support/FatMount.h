// SPDX-License-Identifier: GPL-3.0-or-later
// A FAT image mounted through FUSE (fusefat) for tests on a case-insensitive file system, with a watchdog.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The checks made on the mount inside the child process; their failures travel back to the test as text.
class FuseChecks {
public:
  void Expect(bool condition, const std::string& what) {
    if (!condition) failures.push_back(what);
  }
  void ExpectEq(const std::u16string& actual, const std::u16string& expected, const std::string& what);
  void ExpectEq(long long actual, long long expected, const std::string& what);
  static std::string Show(const std::u16string& text);

  std::vector<std::string> failures;
};

// What a run on the mount came to.
struct FuseOutcome {
  bool hung = false;  // past the time limit: the daemon was killed and the mount released
  std::vector<std::string> failures;
  bool Passed() const { return !hung && failures.empty(); }
  std::string Report() const;
};

// A fresh FAT image in a temporary folder, mounted with `fusefat -f -o rw+`. Every access to the mounted files
// must go through Run: fusefat can leave a caller hanging inside the kernel for good, where no signal reaches
// it, and only killing the daemon and unmounting releases it. When FUSE or a tool is missing, Mounted() is false
// and SkipReason() says why (the test then skips).
class FatMount {
public:
  FatMount();
  ~FatMount();
  FatMount(const FatMount&) = delete;
  FatMount& operator=(const FatMount&) = delete;

  bool Mounted() const { return m_mounted; }
  const std::string& SkipReason() const { return m_skipReason; }
  // The mount point, and paths in it as the program's text.
  const std::filesystem::path& Path() const { return m_mountPoint; }
  std::u16string Text() const;
  std::u16string TextOf(const std::u16string& name) const;
  // The fusefat daemon (a child of this process), for tests that make it stop answering.
  pid_t DaemonPid() const { return m_daemon; }

  // Runs the body in a child process. Past the limit, the fusefat daemon gets SIGKILL, the mount is unmounted
  // (which releases a caller stuck in the kernel), the child is killed, and the outcome says it hung; the mount is
  // gone after that.
  FuseOutcome Run(const std::function<void(FuseChecks&)>& body, std::chrono::seconds limit = std::chrono::seconds(20));

private:
  void Release();

  std::filesystem::path m_folder;  // holds the image, the mount point and the daemon's log
  std::filesystem::path m_mountPoint;
  pid_t m_daemon = -1;
  bool m_mounted = false;
  std::string m_device;  // major:minor of the mount, which names its FUSE connection
  std::string m_skipReason;
};

}  // namespace testsupport

// Declares a mounted FatMount named `name`, or skips the test with the reason.
#define MORVANE2_FAT_MOUNT_OR_SKIP(name) \
  ::testsupport::FatMount name;          \
  if (!name.Mounted()) GTEST_SKIP() << "no FAT file system through FUSE here: " << name.SkipReason()
