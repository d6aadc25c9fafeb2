// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built morvane2-cli.exe as a child process with journals of its own, for end-to-end tests on Windows.
#include "tests/app/CliProcess.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace clitest {

namespace fs = std::filesystem;

namespace {

// The narrow text of the tests is that of fs::path::string(), in the ANSI code page.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  // The first call only measures. The length is passed explicitly, so the count has no terminating
  // NUL and wide needs no trimming.
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// One argument as the C runtime's parser (and the program's) splits the command line again.
std::wstring Quoted(const std::wstring& arg) {
  // An empty argument needs quotes too, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  for (auto it = arg.begin();; ++it) {
    std::size_t backslashes = 0;
    for (; it != arg.end() && *it == L'\\'; ++it) ++backslashes;
    if (it == arg.end()) {
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: one backslash
    // and a quote become three and a quote. Before other characters they are literal and stay as
    // they are.
    quoted.append(*it == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    quoted.push_back(*it);
  }
  return quoted + L"\"";
}

bool NamedAs(const wchar_t* entry, const std::wstring& name) {
  // Windows ignores case in variable names. The = must follow at once, so a longer name with the
  // same start does not match.
  return _wcsnicmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == L'=';
}

HANDLE Inheritable(const fs::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

pid_t Cli::Spawn(const std::vector<std::string>& args, const fs::path& cwd, OutputTo output, int outFd, int inFd,
                 int errFd) {
  if (output != OutputTo::File || outFd >= 0 || inFd >= 0 || errFd >= 0) {
    ADD_FAILURE() << "the program's streams are files here, no other kind";
    return -1;
  }
  // The journals go where the program keeps them on Windows, in a folder of this Cli's own; the settings are the
  // registry's of the test's own Wine prefix.
  fs::create_directories(StateDir());
  const std::wstring local = L"LOCALAPPDATA";
  std::wstring environment;
  const wchar_t* inherited = GetEnvironmentStringsW();
  for (const wchar_t* entry = inherited; entry && *entry; entry += wcslen(entry) + 1) {
    if (!NamedAs(entry, local)) environment += std::wstring(entry) + L'\0';
  }
  if (inherited) FreeEnvironmentStringsW(const_cast<wchar_t*>(inherited));
  environment += local + L"=" + StateDir().wstring() + L'\0';
  // The block ends with an empty string, so one more NUL follows that of the last entry.
  environment += L'\0';

  std::wstring program = Wide(MORVANE2_CLI);
  for (wchar_t& c : program) c = c == L'/' ? L'\\' : c;
  std::wstring command = Quoted(program);
  for (const std::string& arg : args) command += L" " + Quoted(Wide(arg));

  // OPEN_EXISTING relies on Run or Start having written the input file before Spawn.
  const HANDLE in = Inheritable(m_io.Path() / "in", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = Inheritable(OutFile(), GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = Inheritable(m_io.Path() / "err", GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring folder = cwd.empty() ? std::wstring() : cwd.wstring();
  // Handles must be inherited for the three streams to reach the child. CreateProcessW may write
  // into the command line, hence the mutable data().
  const bool started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                                      folder.empty() ? nullptr : folder.c_str(), &startup, &process) != 0;
  for (const HANDLE handle : {in, out, err}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  if (!started) {
    ADD_FAILURE() << "the program could not be started: error " << GetLastError();
    return -1;
  }
  CloseHandle(process.hThread);
  const pid_t pid = static_cast<pid_t>(process.dwProcessId);
  // The open handle keeps the exit code readable and the id from being reused until Wait closes
  // it.
  m_processes[pid] = process.hProcess;
  return pid;
}

CliResult Cli::Wait(pid_t pid) {
  CliResult result;
  // An id not in the map, such as the -1 of a failed Spawn, leaves status at -1; the output files
  // are still read.
  if (const auto found = m_processes.find(pid); found != m_processes.end()) {
    const HANDLE process = found->second;
    m_processes.erase(found);
    DWORD status = 0;
    // Codes above 0x7FFFFFFF come out negative: 0xC0000005 gives -1073741819.
    if (WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &status))
      result.status = static_cast<int>(status);
    CloseHandle(process);
  }
  result.out = ReadAll(OutFile());
  result.err = ReadAll(m_io.Path() / "err");
  return result;
}

}  // namespace clitest
