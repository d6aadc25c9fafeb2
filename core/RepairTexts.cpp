// SPDX-License-Identifier: GPL-3.0-or-later
// The window's words for the repairs.
#include "core/RepairTexts.h"

#include "core/res/resOwn.h"
#include "platform/Cp932.h"

namespace core {

namespace {

// Widens each char of std::to_string to one UTF-16 unit, which is enough because digits and a
// minus sign are ASCII.
template <typename Number>
std::u16string Digits(Number value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::vector<ConvMode> OfferedRepairs() {
  std::vector<ConvMode> modes;
  // This assignment replaces the whole list, so it has to come before the push_backs. With
  // kCp932Names true the menu has four entries, otherwise only the last two.
  if (platform::kCp932Names) modes = {ConvMode::SjisRepair, ConvMode::EucJpRepair};
  modes.push_back(ConvMode::MojibakeRepair);
  modes.push_back(ConvMode::Nfc);
  return modes;
}

std::u16string RepairCaption(ConvMode mode) {
  switch (mode) {
    case ConvMode::SjisRepair: return resOwn::ResText(resOwn::Id::SjisRepairMenu);
    case ConvMode::EucJpRepair: return resOwn::ResText(resOwn::Id::EucJpRepairMenu);
    case ConvMode::MojibakeRepair: return resOwn::ResText(resOwn::Id::MojibakeRepairMenu);
    case ConvMode::Nfc: return resOwn::ResText(resOwn::Id::NfcMenu);
    // A mode without a caption gives an empty string, and FolderRepairQuestion would put that into
    // its text unchecked.
    default: return {};
  }
}

std::u16string FolderRepairQuestion(ConvMode mode, const std::u16string& shownFolder, std::size_t count) {
  return resOwn::ResText(resOwn::Id::FolderRepairQuestion, Digits(count), shownFolder, RepairCaption(mode));
}

std::u16string ForceQuestion(ConvMode mode, int count) {
  // Every mode but MojibakeRepair gets the EUC-JP wording, Nfc included.
  const resOwn::Id id =
      mode == ConvMode::MojibakeRepair ? resOwn::Id::ReadsAsJapaneseQuestion : resOwn::Id::MaybeEucJpQuestion;
  return resOwn::ResText(id, Digits(count));
}

}  // namespace core
