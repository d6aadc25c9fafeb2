// SPDX-License-Identifier: GPL-3.0-or-later
// The one record of global options and its load and save.
#include "core/Options.h"

#include "core/IgnoreFailure.h"
#include "core/SettingsStore.h"
#include "core/Version.h"

namespace core {

namespace {

template <typename T>
void Keep(T& field, const std::optional<T>& value) {
  if (value) field = *value;
}

}  // namespace

Options DefaultOptions() {
  Options options;
  options.Auto = false;
  options.AutoExe = 2;
  options.AutoLog = true;
  options.Resize = true;
  options.Tip = true;
  options.Hira = true;
  options.DblExp = true;
  options.Filter = u"*.*";
  options.Font_Name = u"ＭＳ 明朝";
  options.Font_Size = 10;
  options.Font_Bold = false;
  options.Font_Italic = false;
  return options;
}

void OptionLoad(SettingsStore& store, Options& options) {
  // The older location is read only while its Version says it holds data; a failing probe means the current one.
  std::u16string application = kAppCurrent;
  IgnoreFailure([&] {
    if (store.ReadText(kAppOld, u"Version", u"0.00") != u"0.00") application = kAppOld;
  });
  const Options def = DefaultOptions();
  // A value that does not convert leaves the field as it was; the other keys are still read.
  IgnoreFailure([&] { Keep(options.Auto, store.ReadBool(application, u"Auto", def.Auto)); });
  IgnoreFailure([&] { Keep(options.AutoExe, store.ReadInt16(application, u"AutoExe", def.AutoExe)); });
  IgnoreFailure([&] { Keep(options.AutoLog, store.ReadBool(application, u"AutoLog", def.AutoLog)); });
  IgnoreFailure([&] { Keep(options.Resize, store.ReadBool(application, u"Resize", def.Resize)); });
  IgnoreFailure([&] { Keep(options.Tip, store.ReadBool(application, u"Tip", def.Tip)); });
  IgnoreFailure([&] { Keep(options.Hira, store.ReadBool(application, u"Hira", def.Hira)); });
  IgnoreFailure([&] { Keep(options.DblExp, store.ReadBool(application, u"DblExp", def.DblExp)); });
  IgnoreFailure([&] { options.Filter = store.ReadText(application, u"Filter", def.Filter); });
  IgnoreFailure([&] { options.Font_Name = store.ReadText(application, u"Font_Name", def.Font_Name); });
  IgnoreFailure([&] { Keep(options.Font_Size, store.ReadInt16(application, u"Font_Size", def.Font_Size)); });
  IgnoreFailure([&] { Keep(options.Font_Bold, store.ReadBool(application, u"Font_Bold", def.Font_Bold)); });
  IgnoreFailure([&] { Keep(options.Font_Italic, store.ReadBool(application, u"Font_Italic", def.Font_Italic)); });
}

void OptionSave(SettingsStore& store, const Options& options) {
  // Each write stands alone: a failed one is skipped and the next is made.
  IgnoreFailure([&] { store.WriteText(u"Version", kVersion); });
  IgnoreFailure([&] { store.WriteBool(u"Auto", options.Auto); });
  IgnoreFailure([&] { store.WriteInt16(u"AutoExe", options.AutoExe); });
  IgnoreFailure([&] { store.WriteBool(u"AutoLog", options.AutoLog); });
  IgnoreFailure([&] { store.WriteBool(u"Resize", options.Resize); });
  IgnoreFailure([&] { store.WriteBool(u"Tip", options.Tip); });
  IgnoreFailure([&] { store.WriteBool(u"Hira", options.Hira); });
  IgnoreFailure([&] { store.WriteBool(u"DblExp", options.DblExp); });
  IgnoreFailure([&] { store.WriteText(u"Filter", options.Filter); });
  IgnoreFailure([&] { store.WriteText(u"Font_Name", options.Font_Name); });
  IgnoreFailure([&] { store.WriteInt16(u"Font_Size", options.Font_Size); });
  IgnoreFailure([&] { store.WriteBool(u"Font_Bold", options.Font_Bold); });
  IgnoreFailure([&] { store.WriteBool(u"Font_Italic", options.Font_Italic); });
  IgnoreFailure([&] { store.DeleteApplication(kAppOld); });
}

}  // namespace core
