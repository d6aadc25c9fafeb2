// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store as the program uses it: two application names, one section, typed values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class SettingsBackend;
}

namespace core {

inline const std::u16string kAppCurrent = u"Pelkora's Soft";
inline const std::u16string kAppOld = u"Morvane2";
inline const std::u16string kSection = u"Morvane2";

// "True" / "False".
std::u16string BoolText(bool value);
// A real number of twips, with a fractional part only when there is one.
std::u16string RealText(double value);
// The inverse conversions; nothing when the text does not convert (a boolean also takes a number: 0 false).
std::optional<bool> BoolFromText(const std::u16string& text);
std::optional<std::int16_t> Int16FromText(const std::u16string& text);
std::optional<double> RealFromText(const std::u16string& text);

class SettingsStore {
public:
  explicit SettingsStore(platform::SettingsBackend& backend);

  // Reads under application, section "Morvane2"; the default when absent. The typed reads give nothing when the
  // stored text does not convert, so that the caller keeps the field's earlier value.
  std::u16string ReadText(const std::u16string& application, const std::u16string& key, const std::u16string& def);
  std::optional<bool> ReadBool(const std::u16string& application, const std::u16string& key, bool def);
  std::optional<std::int16_t> ReadInt16(const std::u16string& application, const std::u16string& key, std::int16_t def);
  std::optional<double> ReadReal(const std::u16string& application, const std::u16string& key, double def);

  // Writes always go to "Pelkora's Soft", section "Morvane2".
  bool WriteText(const std::u16string& key, const std::u16string& value);
  bool WriteBool(const std::u16string& key, bool value);
  bool WriteInt16(const std::u16string& key, std::int16_t value);
  bool WriteReal(const std::u16string& key, double value);

  bool DeleteSection(const std::u16string& application);  // section "Morvane2" of the application
  bool DeleteApplication(const std::u16string& application);

  // A window's choice of application: its probe key read under "Morvane2" as a real with default -9999.
  std::u16string ProbeApplication(const std::u16string& probeKey);

  bool Flush();
  platform::SettingsBackend& Backend() { return m_backend; }

private:
  platform::SettingsBackend& m_backend;
};

}  // namespace core
