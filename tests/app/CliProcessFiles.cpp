// SPDX-License-Identifier: GPL-3.0-or-later
// The files around a run of the child process, alike on every system: its input written, its outputs emptied
// before it starts, and read back.
#include "tests/app/CliProcess.h"

#include <fstream>
#include <iterator>

namespace clitest {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Cli::Cli() { fs::create_directory(ConfigDir()); }

CliResult Cli::Run(const std::vector<std::string>& args, const fs::path& cwd, const std::string& input,
                   OutputTo output) {
  std::ofstream(m_io.Path() / "in", std::ios::binary) << input;
  return Wait(Spawn(args, cwd, output, -1, -1));
}

pid_t Cli::Start(const std::vector<std::string>& args, int outFd, int inFd, int errFd) {
  std::ofstream(m_io.Path() / "in", std::ios::binary) << "";
  // Emptied before the child starts, so that what a caller sees there is this run's.
  std::ofstream(OutFile(), std::ios::binary) << "";
  std::ofstream(m_io.Path() / "err", std::ios::binary) << "";
  return Spawn(args, {}, OutputTo::File, outFd, inFd, errFd);
}

}  // namespace clitest
