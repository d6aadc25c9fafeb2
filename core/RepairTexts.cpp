// SPDX-License-Identifier: GPL-3.0-or-later
// The window's words for the repairs.
#include "core/RepairTexts.h"

#include "platform/Cp932.h"

namespace core {

namespace {

template <typename Number>
std::u16string Digits(Number value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::vector<ConvMode> OfferedRepairs() {
  std::vector<ConvMode> modes;
  if (platform::kCp932Names) modes = {ConvMode::SjisRepair, ConvMode::EucJpRepair};
  modes.push_back(ConvMode::MojibakeRepair);
  modes.push_back(ConvMode::Nfc);
  return modes;
}

std::u16string RepairCaption(ConvMode mode) {
  switch (mode) {
    case ConvMode::SjisRepair: return u"文字コード修復（Shift_JIS→UTF-8）";
    case ConvMode::EucJpRepair: return u"文字コード修復（EUC-JP→UTF-8）";
    case ConvMode::MojibakeRepair: return u"文字化け修復";
    case ConvMode::Nfc: return u"NFC正規化";
    default: return {};
  }
}

std::u16string FolderRepairQuestion(ConvMode mode, const std::u16string& shownFolder, std::size_t count) {
  return Digits(count) + u"個の名前（「" + shownFolder + u"」とその中の全てのファイルとフォルダ）を" +
         RepairCaption(mode) + u"します。よろしいですか？";
}

std::u16string ForceQuestion(ConvMode mode, int count) {
  const std::u16string what = mode == ConvMode::MojibakeRepair ? u"個の名前は、このままで日本語として読めます。"
                                                               : u"個の名前は、EUC-JPかもしれません。";
  const std::u16string how =
      mode == ConvMode::MojibakeRepair ? u"それでも修復しますか？" : u"Shift_JISとして修復しますか？";
  return Digits(count) + what + how + u"（いいえ: その名前は変更しません）";
}

}  // namespace core
