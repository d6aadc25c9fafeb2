// SPDX-License-Identifier: GPL-3.0-or-later
// The one record of global options and its load and save.
#pragma once

#include <cstdint>
#include <string>

namespace core {

class SettingsStore;

// Before OptionLoad every field is false, 0 or empty.
struct Options {
  bool Auto = false;
  std::int16_t AutoExe = 0;
  bool AutoLog = false;
  bool Resize = false;
  bool Tip = false;
  bool Hira = false;
  bool DblExp = false;
  std::u16string Filter;
  std::u16string Font_Name;
  std::int16_t Font_Size = 0;
  bool Font_Bold = false;
  bool Font_Italic = false;
};

// The values a first start sees (the defaults when a key is absent).
Options DefaultOptions();

void OptionLoad(SettingsStore& store, Options& options);
// Writes every field (and Version, the program's version) under "Pelkora's Soft", then deletes the older
// application "Morvane2".
// The caller flushes the store afterwards, once (the last step of shutdown).
void OptionSave(SettingsStore& store, const Options& options);

}  // namespace core
