// SPDX-License-Identifier: GPL-3.0-or-later
// What the process was started with and where it lives, on Windows.
#include "platform/Process.h"

#include "platform/win32/Process_win32.h"
#include "platform/win32/WidePath.h"

#include <windows.h>

#include <shellapi.h>  // needs windows.h first

namespace platform {

namespace win32 {

std::u16string ArgumentTextOf(const std::u16string& commandLine) {
  std::size_t p = 0;
  if (!commandLine.empty() && commandLine[0] == u'"') {
    const auto close = commandLine.find(u'"', 1);
    if (close == std::u16string::npos) return {};
    p = close + 1;
  } else {
    p = commandLine.find_first_of(u" \t");
    if (p == std::u16string::npos) return {};
  }
  p = commandLine.find_first_not_of(u" \t", p);
  return p == std::u16string::npos ? std::u16string() : commandLine.substr(p);
}

}  // namespace win32

// The C runtime's argv is in the ANSI code page and loses what it cannot hold: the raw wide command line is used.
std::u16string ArgumentText(int, char**) {
  const wchar_t* commandLine = GetCommandLineW();
  if (!commandLine) return {};
  return win32::ArgumentTextOf(win32::TextFromWide(commandLine, wcslen(commandLine)));
}

ArgumentList::ArgumentList(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return;
  m_wide = wide;
  m_count = count > 1 ? static_cast<std::size_t>(count - 1) : 0;
}

ArgumentList::~ArgumentList() {
  if (m_wide) LocalFree(m_wide);
}

std::u16string ArgumentList::At(std::size_t index) const {
  const wchar_t* argument = static_cast<wchar_t**>(m_wide)[index + 1];
  return win32::TextFromWide(argument, wcslen(argument));
}

std::u16string ProgramDir() {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 8; ++attempt) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      const std::u16string program = win32::UserPath(path);
      const auto slash = program.find_last_of(u'\\');
      return slash == std::u16string::npos ? std::u16string() : program.substr(0, slash);
    }
    path.assign(path.size() * 2, L'\0');
  }
  return {};
}

}  // namespace platform
