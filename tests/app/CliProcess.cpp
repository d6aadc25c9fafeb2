// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built morvane2-cli as a child process with its own empty settings folder.
#include "tests/app/CliProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace clitest {

namespace fs = std::filesystem;

pid_t Cli::Spawn(const std::vector<std::string>& args, const fs::path& cwd, OutputTo output, int outFd, int inFd,
                 int errFd) {
  // Every run gets its own empty settings folder, so the user's real settings are never read or touched.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_STATE_HOME=", 0) == 0 ||
        entry.rfind("HOME=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("XDG_CONFIG_HOME=" + ConfigDir().string());
  env.push_back("HOME=" + m_home.Path().string());
  env.push_back("XDG_STATE_HOME=" + StateDir().string());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = {MORVANE2_CLI};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string inFile = (m_io.Path() / "in").string();
  const std::string outFile = OutFile().string();
  const std::string errFile = (m_io.Path() / "err").string();

  const pid_t pid = fork();
  if (pid == 0) {
    const int in = inFd >= 0 ? inFd : open(inFile.c_str(), O_RDONLY);
    const int err = errFd >= 0 ? errFd : open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = outFd;
    if (out < 0 && output == OutputTo::File) out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (output == OutputTo::DevFull) out = open("/dev/full", O_WRONLY);
    if (output == OutputTo::ReadOnly) out = open(inFile.c_str(), O_RDONLY);
    dup2(in, 0);
    dup2(err, 2);
    if (output == OutputTo::Closed) {
      close(1);
    } else {
      dup2(out, 1);
    }
    // Nothing but the three streams reaches the program (a pipe's other end would keep it from closing).
    for (int fd = 3; fd < 64; ++fd) close(fd);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

CliResult Cli::Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  CliResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadAll(OutFile());
  result.err = ReadAll(m_io.Path() / "err");
  return result;
}

}  // namespace clitest
