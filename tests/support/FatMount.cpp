// SPDX-License-Identifier: GPL-3.0-or-later
// A FAT image mounted through fusefat for tests, and the watchdog that keeps a hanging FUSE call from blocking.
#include "tests/support/FatMount.h"

#include "platform/Text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Names are tried in order of preference, each through all folders before the next name. The
// system folders are added because mkfs often lives in an sbin folder that a user's PATH leaves
// out. An empty result means that none was found.
std::string FindTool(const std::vector<std::string>& names) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  for (const std::string& name : names) {
    std::istringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
      // An empty entry in PATH would mean the current folder, which is left out here.
      if (folder.empty()) continue;
      const std::string candidate = folder + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return {};
}

// Starts a program with its output going to the log (or nowhere).
pid_t Start(const std::vector<std::string>& arguments, const std::string& log) {
  // The list points into the caller's strings and is complete before the fork, so the child needs
  // no memory allocation before execv.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  // The parent leaves here, also with -1 when the fork failed. What follows runs in the child
  // only.
  if (pid != 0) return pid;
  const int out = open(log.empty() ? "/dev/null" : log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  const int in = open("/dev/null", O_RDONLY);
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
  }
  if (in >= 0) dup2(in, STDIN_FILENO);
  // execv comes back only when it failed. The child then ends with 127, as a shell would, and
  // _exit keeps it from flushing buffers and running exit handlers copied from the test.
  execv(argv[0], argv.data());
  _exit(127);
}

// Waits for a child until the deadline; true with its status when it ended.
bool WaitUntil(pid_t pid, Clock::time_point deadline, int& status) {
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    // When waitpid itself fails there is nothing left to wait for. The status -1 does not read as
    // a normal exit, so RunTool turns it into -1.
    if (done < 0 && errno != EINTR) {
      status = -1;
      return true;
    }
    // The deadline is looked at after the child, so a child that has already ended is reported
    // even when the time is up.
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Runs a program to its end, or kills it past the limit; its exit code, or -1.
int RunTool(const std::vector<std::string>& arguments, std::chrono::seconds limit, const std::string& log = {}) {
  const pid_t pid = Start(arguments, log);
  if (pid < 0) return -1;
  int status = 0;
  if (!WaitUntil(pid, Clock::now() + limit, status)) {
    // The second wait collects the killed child, which would otherwise stay behind as a zombie.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The major:minor of what is mounted on the folder, read from the mount table (no call reaches the file system).
std::string MountedDevice(const fs::path& mountPoint) {
  std::ifstream mountinfo("/proc/self/mountinfo");
  std::string line, device;
  // In a line beginning "36 35 0:52 / /tmp/x/mnt" the third field is the device and the fifth the
  // mount point. The last match wins, since a later mount on the same folder covers an earlier
  // one. The result is empty when nothing is mounted there.
  while (std::getline(mountinfo, line)) {
    std::istringstream fields(line);
    std::string id, parent, number, root, point;
    fields >> id >> parent >> number >> root >> point;
    if (point == mountPoint.string()) device = number;
  }
  return device;
}

std::string ReadLog(const fs::path& log) {
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The text ends up in a skip reason, so it is held to 500 bytes.
  return text.size() > 500 ? text.substr(0, 500) : text;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  // A write to a pipe may take only part of the bytes, so the loop goes on from where the last one
  // stopped. An interrupted write is simply repeated.
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string FuseChecks::Show(const std::u16string& text) { return "\"" + platform::Utf8FromText(text) + "\""; }

void FuseChecks::ExpectEq(const std::u16string& actual, const std::u16string& expected, const std::string& what) {
  // Failures are collected as text and not raised as GoogleTest assertions, because the checks run
  // in a forked process whose test state the parent never sees. Run carries the strings across.
  if (actual != expected) failures.push_back(what + ": got " + Show(actual) + ", expected " + Show(expected));
}

void FuseChecks::ExpectEq(long long actual, long long expected, const std::string& what) {
  if (actual != expected) {
    failures.push_back(what + ": got " + std::to_string(actual) + ", expected " + std::to_string(expected));
  }
}

std::string FuseOutcome::Report() const {
  std::string text;
  if (hung) {
    text += "a FUSE operation hung past the time limit; the fusefat daemon was killed and the mount released\n";
  }
  for (const std::string& failure : failures) text += failure + "\n";
  return text;
}

// A step that fails leaves its reason in m_skipReason and returns, so a test can skip where the
// tools are missing. m_mounted becomes true only once the mount table lists the folder.
FatMount::FatMount() {
  if (access("/dev/fuse", R_OK | W_OK) != 0) {
    m_skipReason = "/dev/fuse is missing or not usable";
    return;
  }
  const std::string fusefat = FindTool({"fusefat"});
  const std::string mkfs = FindTool({"mkfs.vfat", "mkfs.fat"});
  if (fusefat.empty() || mkfs.empty() || FindTool({"fusermount3", "fusermount"}).empty()) {
    m_skipReason = "fusefat, mkfs.vfat (dosfstools) or fusermount3 (fuse3) is not installed";
    return;
  }
  std::string pattern = (fs::temp_directory_path() / "morvane2-fat-XXXXXX").string();
  // mkdtemp replaces the six X in place, so the string must be writable, and afterwards it holds
  // the real name.
  if (!mkdtemp(pattern.data())) {
    m_skipReason = "cannot create a temporary folder";
    return;
  }
  m_folder = pattern;
  m_mountPoint = m_folder / "mnt";
  const fs::path image = m_folder / "fat.img";
  const fs::path log = m_folder / "fusefat.log";
  // No volume label: fusefat would list the label's directory entry as a file.
  std::error_code error;
  fs::create_directory(m_mountPoint, error);
  { std::ofstream(image, std::ios::binary); }
  // resize_file needs a file that exists, hence the empty one made just before. It is grown to 16
  // MiB, the size of the disk mkfs then formats.
  fs::resize_file(image, 16 * 1024 * 1024, error);
  if (error || RunTool({mkfs, image.string()}, std::chrono::seconds(30)) != 0) {
    m_skipReason = "mkfs.vfat could not make the image";
    return;
  }
  // In the foreground (-f) the daemon stays this process's child, so that the watchdog can kill it.
  m_daemon = Start({fusefat, "-f", "-o", "rw+", image.string(), m_mountPoint.string()}, log.string());
  if (m_daemon < 0) {
    m_skipReason = "cannot start fusefat";
    return;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    // The mount table is polled and not the folder itself, as a call into a FUSE mount that does
    // not answer would hang the test.
    m_device = MountedDevice(m_mountPoint);
    if (!m_device.empty()) {
      m_mounted = true;
      return;
    }
    int status = 0;
    // A daemon that has ended will not mount anything more, so its log gives the reason. It has
    // been collected by this call, and -1 keeps Release from waiting for or killing that process
    // id.
    if (waitpid(m_daemon, &status, WNOHANG) == m_daemon) {
      m_daemon = -1;
      m_skipReason = "fusefat could not mount the image: " + ReadLog(log);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  m_skipReason = "fusefat did not mount the image within 10 s";
}

FatMount::~FatMount() { Release(); }

// Run calls this after a hang and the destructor calls it again, so it must work twice. The mount
// table and m_daemon being -1 tell what is already done.
void FatMount::Release() {
  const std::string fusermount = FindTool({"fusermount3", "fusermount"});
  if (!MountedDevice(m_mountPoint).empty()) {
    // The normal unmount comes first. The lazy one (-z) detaches the folder even while something
    // still uses it.
    if (RunTool({fusermount, "-u", m_mountPoint.string()}, std::chrono::seconds(10)) != 0) {
      RunTool({fusermount, "-u", "-z", m_mountPoint.string()}, std::chrono::seconds(10));
    }
  }
  if (m_daemon > 0) {
    int status = 0;
    // A foreground daemon normally ends by itself once its mount is gone. It gets 5 seconds for
    // that before it is killed and collected.
    if (!WaitUntil(m_daemon, Clock::now() + std::chrono::seconds(5), status)) {
      kill(m_daemon, SIGKILL);
      waitpid(m_daemon, &status, 0);
    }
    m_daemon = -1;
  }
  // From here on Run refuses further checks on this mount.
  m_mounted = false;
  // Never remove a folder that still has a file system mounted in it.
  std::error_code error;
  if (!m_folder.empty() && MountedDevice(m_mountPoint).empty()) fs::remove_all(m_folder, error);
}

std::u16string FatMount::Text() const { return platform::TextFromNative(m_mountPoint.string()); }

std::u16string FatMount::TextOf(const std::u16string& name) const { return Text() + u"/" + name; }

// The body runs in a forked copy of the test, so what it changes in variables is lost. Only its
// failures, sent through a pipe, and its printed output come back. The parent itself makes no call
// into the mount, so it can keep the time limit.
FuseOutcome FatMount::Run(const std::function<void(FuseChecks&)>& body, std::chrono::seconds limit) {
  FuseOutcome outcome;
  if (!m_mounted) {
    outcome.failures.push_back("the FAT mount is not there (an earlier run on it hung)");
    return outcome;
  }
  int channel[2];
  // With O_CLOEXEC a program started meanwhile, such as fusermount, does not inherit the ends. An
  // extra open write end would keep the parent from seeing the end of the pipe.
  if (pipe2(channel, O_CLOEXEC) != 0) {
    outcome.failures.push_back("cannot create a pipe");
    return outcome;
  }
  // Text still buffered at the fork would be copied into the child and could be written a second
  // time from there.
  std::fflush(nullptr);
  // The check process writes into a file of its own, not into the test's output: a process that cannot be ended
  // would hold the test runner's output pipe open and keep it waiting long after the test has failed.
  std::FILE* output = std::tmpfile();
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    if (output) {
      dup2(fileno(output), STDOUT_FILENO);
      dup2(fileno(output), STDERR_FILENO);
    }
    FuseChecks checks;
    // An exception must not leave this block, or the child would unwind into its copy of the test
    // runner and go on running tests.
    try {
      body(checks);
    } catch (const std::exception& exception) {
      checks.failures.push_back(std::string("exception: ") + exception.what());
    } catch (...) {
      checks.failures.push_back("an exception");
    }
    std::string message;
    // Each failure ends with a NUL, so the parent can split them even when they contain line
    // breaks.
    for (const std::string& failure : checks.failures) message += failure + '\0';
    // The code tells only whether the message got through: failed checks still give 0, because
    // their text reports them. With _exit the child's copy of this object is not destroyed, which
    // would unmount the folder under the parent.
    _exit(WriteAll(channel[1], message) ? 0 : 3);
  }
  // The parent's copy of the write end has to go, or the read below would never report the end.
  close(channel[1]);
  if (child < 0) {
    if (output) std::fclose(output);
    close(channel[0]);
    outcome.failures.push_back("cannot fork");
    return outcome;
  }

  std::string received;
  bool ended = false;
  const auto deadline = Clock::now() + limit;
  // The pipe is emptied while waiting, so a message larger than the pipe holds does not block the
  // child. Its end means that the child has closed its side, normally by ending.
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{channel[0], POLLIN, 0};
    const int count = poll(&ready, 1, static_cast<int>(left));
    if (count < 0 && errno == EINTR) continue;
    // After a timeout the next round finds no time left and leaves the loop with ended still
    // false.
    if (count <= 0) continue;
    char buffer[4096];
    const ssize_t size = read(channel[0], buffer, sizeof buffer);
    if (size < 0 && errno == EINTR) continue;
    if (size <= 0) {
      ended = true;
    } else {
      received.append(buffer, static_cast<std::size_t>(size));
    }
  }
  close(channel[0]);

  int status = 0;
  if (!ended) {
    outcome.hung = true;
    // Killing the daemon ends its connection; the unmount and the abort release a caller stuck in the kernel.
    kill(m_daemon, SIGKILL);
    // FUSE names a connection by the minor number of its device, so "0:52" leads to the folder 52.
    const std::size_t colon = m_device.find(':');
    if (colon != std::string::npos) {
      std::ofstream abort("/sys/fs/fuse/connections/" + m_device.substr(colon + 1) + "/abort");
      abort << "1";
    }
    Release();
    // A process stuck in a kernel call may not act on SIGKILL until that call returns, so the kill
    // comes after the release, and the wait for it has a limit too.
    kill(child, SIGKILL);
    if (!WaitUntil(child, Clock::now() + std::chrono::seconds(10), status)) {
      outcome.failures.push_back("the check process could not be ended");
    }
  } else if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // This branch belongs to the case without a hang. A crash in the body or a message that could
    // not be sent ends up here, even if no single check failed.
    outcome.failures.push_back("the check process ended abnormally (status " + std::to_string(status) + ")");
  }
  // "x", NUL, "y", NUL gives the two failures x and y. A last piece without its NUL, cut off by
  // the kill, is dropped.
  std::size_t start = 0;
  for (std::size_t end; (end = received.find('\0', start)) != std::string::npos; start = end + 1) {
    outcome.failures.push_back(received.substr(start, end - start));
  }
  if (output) {
    char text[1000];
    // The child wrote through a descriptor that shares its position with this one, so reading has
    // to go back to the start. Up to 1000 bytes are shown, and only when something failed.
    std::rewind(output);
    const std::size_t size = std::fread(text, 1, sizeof text, output);
    if (size > 0 && !outcome.Passed()) {
      outcome.failures.push_back("output of the check process: " + std::string(text, size));
    }
    std::fclose(output);
  }
  return outcome;
}

}  // namespace testsupport
