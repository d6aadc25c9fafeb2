// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store on Windows: HKEY_CURRENT_USER\Software\<application>\<section>, string values.
#include "platform/SettingsBackend.h"

#include "platform/win32/WidePath.h"

#include <windows.h>

namespace platform {

namespace {

using win32::WideFromText;

// An application or section is one key name: not empty, no backslash (which would reach into another key's tree)
// and no NUL (which would make the system see a shorter name, so that a delete could hit another application).
bool IsKeyName(const std::u16string& name) {
  return !name.empty() && name.size() <= 255 && name.find_first_of(std::u16string(u"\\\0", 2)) == std::u16string::npos;
}

// A value name: not empty (that would be the key's default value) and no NUL.
bool IsValueName(const std::u16string& name) {
  return !name.empty() && name.size() <= 16383 && name.find(u'\0') == std::u16string::npos;
}

class RegistryKey {
public:
  RegistryKey() = default;
  ~RegistryKey() {
    if (m_key) RegCloseKey(m_key);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  HKEY* out() { return &m_key; }
  HKEY get() const { return m_key; }

private:
  HKEY m_key = nullptr;
};

std::wstring SoftwareKey(const std::u16string& application) { return L"Software\\" + WideFromText(application); }

std::wstring SectionKey(const std::u16string& application, const std::u16string& section) {
  return SoftwareKey(application) + L"\\" + WideFromText(section);
}

// Deletes a subkey with everything below it; a subkey that is not there counts as deleted.
bool DeleteTree(const std::wstring& parentPath, const std::u16string& name) {
  RegistryKey parent;
  // The rights RegDeleteTreeW needs and no more (KEY_ALL_ACCESS would also ask for the right to change permissions).
  const REGSAM access = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE;
  LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, parentPath.c_str(), 0, access, parent.out());
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status != ERROR_SUCCESS) return false;
  status = RegDeleteTreeW(parent.get(), WideFromText(name).c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

class RegistrySettings : public SettingsBackend {
public:
  std::optional<std::u16string> Read(const std::u16string& application, const std::u16string& section,
                                     const std::u16string& key) override {
    if (!IsKeyName(application) || !IsKeyName(section) || !IsValueName(key)) return std::nullopt;
    RegistryKey sectionKey;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(application, section).c_str(), 0, KEY_QUERY_VALUE,
                      sectionKey.out()) != ERROR_SUCCESS)
      return std::nullopt;
    const std::wstring name = WideFromText(key);
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD type = 0, size = 0;
      if (RegQueryValueExW(sectionKey.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
      if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
      std::u16string value(size / sizeof(char16_t) + 1, u'\0');
      DWORD got = static_cast<DWORD>(value.size() * sizeof(char16_t));
      const LSTATUS status =
          RegQueryValueExW(sectionKey.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &got);
      if (status == ERROR_MORE_DATA) continue;  // written anew in between
      if (status != ERROR_SUCCESS) return std::nullopt;
      value.resize(got / sizeof(char16_t));
      // The stored data normally ends with one NUL; NULs inside are part of the value.
      if (!value.empty() && value.back() == u'\0') value.pop_back();
      return value;
    }
    return std::nullopt;
  }

  bool Write(const std::u16string& application, const std::u16string& section, const std::u16string& key,
             const std::u16string& value) override {
    if (!IsKeyName(application) || !IsKeyName(section) || !IsValueName(key)) return false;
    RegistryKey sectionKey;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SectionKey(application, section).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, sectionKey.out(), nullptr) != ERROR_SUCCESS)
      return false;
    std::u16string data = value;
    data += u'\0';
    const auto bytes = data.size() * sizeof(char16_t);
    if (bytes > 0x7FFFFFFF) return false;
    return RegSetValueExW(sectionKey.get(), WideFromText(key).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(bytes)) == ERROR_SUCCESS;
  }

  bool DeleteSection(const std::u16string& application, const std::u16string& section) override {
    if (!IsKeyName(application) || !IsKeyName(section)) return false;
    return DeleteTree(SoftwareKey(application), section);
  }

  bool DeleteApplication(const std::u16string& application) override {
    if (!IsKeyName(application)) return false;
    return DeleteTree(L"Software", application);
  }

  // Every write and delete reaches the registry at once.
  bool Flush() override { return true; }
};

}  // namespace

std::unique_ptr<SettingsBackend> OpenUserSettings() { return std::make_unique<RegistrySettings>(); }

}  // namespace platform
