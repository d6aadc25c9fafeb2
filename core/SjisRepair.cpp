// SPDX-License-Identifier: GPL-3.0-or-later
// The Shift_JIS repair's new name, from the name's own bytes read as CP932.
#include "core/SjisRepair.h"

#include "names/basAll.h"
#include "platform/Cp932.h"
#include "platform/Text.h"

namespace core {

SjisRepairResult SjisRepairName(const std::u16string& path) {
  const std::u16string name = names::FileNamePart(path, names::NativeStyle);
  // A name that is valid UTF-8 stays, even where its bytes would also read as CP932 (E3 83 is a kanji there).
  if (!platform::HoldsStrayBytes(name)) return {SjisRepairOutcome::AlreadyUtf8, path};
#ifdef _WIN32
  return {SjisRepairOutcome::NotCp932, {}};
#else
  const std::optional<std::u16string> text = platform::TextFromCp932(platform::NativeFromText(name));
  if (!text) return {SjisRepairOutcome::NotCp932, {}};
  // Only the last component changes: a folder in CP932 keeps its bytes, so the path still leads to the file.
  return {SjisRepairOutcome::Repaired, names::FolderWithSeparator(path, names::NativeStyle) + *text};
#endif
}

}  // namespace core
