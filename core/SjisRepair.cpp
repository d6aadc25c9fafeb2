// SPDX-License-Identifier: GPL-3.0-or-later
// The repairs' new names, from the name's own bytes read as CP932 or as EUC-JP.
#include "core/SjisRepair.h"

#include "names/basAll.h"
#include "platform/Cp932.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>

namespace core {

#ifndef _WIN32
namespace {

// Half-width katakana and user-defined characters: where EUC-JP bytes read as CP932 land (A1 to DF are
// half-width katakana there, F0 to F9 lead the user-defined area), and rare in a genuine CP932 name.
bool HoldsEucJpTraces(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) {
    return (c >= u'\uFF61' && c <= u'\uFF9F') || (c >= u'\uE000' && c <= u'\uF8FF');
  });
}

}  // namespace
#endif

SjisRepairResult SjisRepairName(const std::u16string& path, bool force) {
  const std::u16string name = names::FileNamePart(path, names::NativeStyle);
  // A name that is valid UTF-8 stays, even where its bytes would also read as CP932 (E3 83 is a kanji there).
  if (!platform::HoldsStrayBytes(name)) return {SjisRepairOutcome::AlreadyUtf8, path, {}};
#ifdef _WIN32
  (void)force;
  return {SjisRepairOutcome::NotCp932, {}, {}};
#else
  const std::string bytes = platform::NativeFromText(name);
  const std::optional<std::u16string> text = platform::TextFromCp932(bytes);
  if (!text) return {SjisRepairOutcome::NotCp932, {}, {}};
  // Only the last component changes: a folder in CP932 keeps its bytes, so the path still leads to the file.
  const std::u16string folder = names::FolderWithSeparator(path, names::NativeStyle);
  if (!force && HoldsEucJpTraces(*text)) {
    const std::optional<std::u16string> euc = platform::TextFromEucJp(bytes);
    if (euc && !HoldsEucJpTraces(*euc)) return {SjisRepairOutcome::MaybeEucJp, folder + *text, folder + *euc};
  }
  return {SjisRepairOutcome::Repaired, folder + *text, {}};
#endif
}

SjisRepairResult EucJpRepairName(const std::u16string& path) {
  const std::u16string name = names::FileNamePart(path, names::NativeStyle);
  if (!platform::HoldsStrayBytes(name)) return {SjisRepairOutcome::AlreadyUtf8, path, {}};
#ifdef _WIN32
  return {SjisRepairOutcome::NotCp932, {}, {}};
#else
  const std::optional<std::u16string> text = platform::TextFromEucJp(platform::NativeFromText(name));
  if (!text) return {SjisRepairOutcome::NotCp932, {}, {}};
  return {SjisRepairOutcome::Repaired, names::FolderWithSeparator(path, names::NativeStyle) + *text, {}};
#endif
}

}  // namespace core
