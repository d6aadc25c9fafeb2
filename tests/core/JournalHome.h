// SPDX-License-Identifier: GPL-3.0-or-later
// A journal folder of a test's own: XDG_STATE_HOME (LOCALAPPDATA on Windows) pointed into a temporary folder.
#pragma once

#include "platform/JournalFile.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace coretest {

// Points the variable that the journal folder hangs on into a temporary folder while the object
// lives, and puts the old state back in the destructor. The environment belongs to the whole
// process, so objects that overlap must end in reverse order of creation.
class JournalHome {
public:
  JournalHome() {
#ifdef _WIN32
    const wchar_t* name = L"LOCALAPPDATA";
    if (const wchar_t* old = _wgetenv(name)) m_old = std::wstring(old);
    _wputenv_s(name, m_home.Path().wstring().c_str());
#else
    // Copied before setenv, which may overwrite the text that getenv points at.
    if (const char* old = std::getenv(kVariable)) m_old = std::string(old);
    setenv(kVariable, m_home.Path().c_str(), 1);
#endif
  }
  ~JournalHome() {
#ifdef _WIN32
    _wputenv_s(L"LOCALAPPDATA", m_old ? m_old->c_str() : L"");
#else
    if (m_old) {
      setenv(kVariable, m_old->c_str(), 1);
    } else {
      unsetenv(kVariable);
    }
#endif
  }
  JournalHome(const JournalHome&) = delete;
  JournalHome& operator=(const JournalHome&) = delete;

  testsupport::TempFolder& Home() { return m_home; }
  std::u16string Folder() const { return platform::JournalFolder(); }

private:
  // Destroyed after the destructor's body, so the variable never names a deleted folder.
  testsupport::TempFolder m_home;
#ifdef _WIN32
  std::optional<std::wstring> m_old;
#else
  static constexpr const char* kVariable = "XDG_STATE_HOME";
  std::optional<std::string> m_old;
#endif
};

}  // namespace coretest
