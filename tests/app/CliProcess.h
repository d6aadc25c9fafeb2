// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built morvane2-cli as a child process with its own empty settings folder, for end-to-end tests.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace clitest {

struct CliResult {
  int status = -1;  // the exit status; -1 when the program did not exit (killed by a signal)
  std::string out;
  std::string err;
};

// Where the child's standard output goes.
enum class OutputTo { File, DevFull, Closed, ReadOnly };

std::string ReadAll(const std::filesystem::path& path);

class Cli {
public:
  Cli();
  std::filesystem::path ConfigDir() const { return m_home.Path() / "config"; }
  std::filesystem::path OutFile() const { return m_io.Path() / "out"; }
  // The journals' home (XDG_STATE_HOME): a folder of this Cli's own unless set elsewhere.
  std::filesystem::path StateDir() const { return m_state.empty() ? m_home.Path() / "state" : m_state; }
  std::filesystem::path JournalDir() const { return StateDir() / "Pelkora's Soft" / "Morvane2"; }
  void SetStateDir(const std::filesystem::path& state) { m_state = state; }

  CliResult Run(const std::vector<std::string>& args, const std::filesystem::path& cwd = {},
                const std::string& input = "", OutputTo output = OutputTo::File);

  // Starts the program with standard output on outFd (or on OutFile() when outFd is -1), standard input on inFd
  // (or an empty file) and standard error on errFd (or a file); Wait collects it. Windows: files only.
  pid_t Start(const std::vector<std::string>& args, int outFd = -1, int inFd = -1, int errFd = -1);
  CliResult Wait(pid_t pid);

private:
  pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& cwd, OutputTo output, int outFd,
              int inFd, int errFd = -1);

#ifdef _WIN32
  std::map<pid_t, void*> m_processes;  // the handles of the processes started, by their id
#endif
  testsupport::TempFolder m_home;
  testsupport::TempFolder m_io;
  std::filesystem::path m_state;
};

}  // namespace clitest
