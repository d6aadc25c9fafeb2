// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: text values under application, section and key.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

class SettingsBackend {
public:
  virtual ~SettingsBackend() = default;
  // The stored text, or nothing when the key is absent.
  virtual std::optional<std::u16string> Read(const std::u16string& application, const std::u16string& section,
                                             const std::u16string& key) = 0;
  virtual bool Write(const std::u16string& application, const std::u16string& section, const std::u16string& key,
                     const std::u16string& value) = 0;
  virtual bool DeleteSection(const std::u16string& application, const std::u16string& section) = 0;
  virtual bool DeleteApplication(const std::u16string& application) = 0;
  // Makes the writes and deletions durable (POSIX: merged into the files under a lock, replaced atomically).
  // Called once at the end of the program's run; true when everything reached the store.
  virtual bool Flush() = 0;
};

// The user's store: POSIX ${XDG_CONFIG_HOME:-$HOME/.config}/<application>/settings.ini, Windows
// HKEY_CURRENT_USER\Software\<application>\<section>.
std::unique_ptr<SettingsBackend> OpenUserSettings();

}  // namespace platform
