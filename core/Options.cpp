// The one record of global options and its load and save.
#include "core/Options.h"

#include "core/SettingsStore.h"
#include "core/Version.h"

namespace core {

namespace {

template <typename T>
void Keep(T& field, const std::optional<T>& value) {
  if (value) field = *value;
}

template <typename Step>
void Guarded(Step step) {
  try {
    step();
  } catch (...) {
  }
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
  Guarded([&] {
    if (store.ReadText(kAppOld, u"Version", u"0.00") != u"0.00") application = kAppOld;
  });
  const Options def = DefaultOptions();
  // A value that does not convert leaves the field as it was; the other keys are still read.
  Guarded([&] { Keep(options.Auto, store.ReadBool(application, u"Auto", def.Auto)); });
  Guarded([&] { Keep(options.AutoExe, store.ReadInt16(application, u"AutoExe", def.AutoExe)); });
  Guarded([&] { Keep(options.AutoLog, store.ReadBool(application, u"AutoLog", def.AutoLog)); });
  Guarded([&] { Keep(options.Resize, store.ReadBool(application, u"Resize", def.Resize)); });
  Guarded([&] { Keep(options.Tip, store.ReadBool(application, u"Tip", def.Tip)); });
  Guarded([&] { Keep(options.Hira, store.ReadBool(application, u"Hira", def.Hira)); });
  Guarded([&] { Keep(options.DblExp, store.ReadBool(application, u"DblExp", def.DblExp)); });
  Guarded([&] { options.Filter = store.ReadText(application, u"Filter", def.Filter); });
  Guarded([&] { options.Font_Name = store.ReadText(application, u"Font_Name", def.Font_Name); });
  Guarded([&] { Keep(options.Font_Size, store.ReadInt16(application, u"Font_Size", def.Font_Size)); });
  Guarded([&] { Keep(options.Font_Bold, store.ReadBool(application, u"Font_Bold", def.Font_Bold)); });
  Guarded([&] { Keep(options.Font_Italic, store.ReadBool(application, u"Font_Italic", def.Font_Italic)); });
}

void OptionSave(SettingsStore& store, const Options& options) {
  // Each write stands alone: a failed one is skipped and the next is made.
  Guarded([&] { store.WriteText(u"Version", kVersion); });
  Guarded([&] { store.WriteBool(u"Auto", options.Auto); });
  Guarded([&] { store.WriteInt16(u"AutoExe", options.AutoExe); });
  Guarded([&] { store.WriteBool(u"AutoLog", options.AutoLog); });
  Guarded([&] { store.WriteBool(u"Resize", options.Resize); });
  Guarded([&] { store.WriteBool(u"Tip", options.Tip); });
  Guarded([&] { store.WriteBool(u"Hira", options.Hira); });
  Guarded([&] { store.WriteBool(u"DblExp", options.DblExp); });
  Guarded([&] { store.WriteText(u"Filter", options.Filter); });
  Guarded([&] { store.WriteText(u"Font_Name", options.Font_Name); });
  Guarded([&] { store.WriteInt16(u"Font_Size", options.Font_Size); });
  Guarded([&] { store.WriteBool(u"Font_Bold", options.Font_Bold); });
  Guarded([&] { store.WriteBool(u"Font_Italic", options.Font_Italic); });
  Guarded([&] { store.DeleteApplication(kAppOld); });
}

}  // namespace core
