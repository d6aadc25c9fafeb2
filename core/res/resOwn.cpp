// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts beyond the two message tables, in Japanese and English.
#include "core/res/resOwn.h"

#include <array>
#include <string_view>

namespace resOwn {

namespace {

struct Row {
  std::u16string_view japanese;
  std::u16string_view english;
};

// In the order of Id.
constexpr std::array<Row, static_cast<std::size_t>(Id::Count)> kTexts = {{
    {u"元に戻す(&U)", u"&Undo"},
    {u"その変換の記録は別のMorvane2が使用中のため、元に戻せません。",
     u"Another Morvane2 is using that run, so it cannot be undone now."},
    {u"変換の記録を書き込めないため、元に戻せません。",
     u"The record of the runs cannot be written, so nothing can be undone."},
    {u"ヘルプを表示できませんでした。次のファイルをブラウザで開いてください。\n",
     u"The help could not be shown. Open this file in a web browser:\n"},
    {u"文字コード修復（Shift_JIS→UTF-8）", u"Repair encoding (Shift_JIS→UTF-8)"},
    {u"リフレッシュ", u"Refresh"},
    {u"作者：Pelkora's Soft", u"Author: Pelkora's Soft"},
    {u"\u3000一致するファイルがありません", u"\u3000No file matches"},
    {u"変更 %1件\u3000変更なし %2件\u3000失敗 %3件", u"Renamed %1, unchanged %2, failed %3"},
    {u"（%1件）", u" (%1 files)"},
}};

}  // namespace

std::u16string ResText(Id id, core::Language language) {
  const Row& row = kTexts[static_cast<std::size_t>(id)];
  return std::u16string(language == core::Language::English ? row.english : row.japanese);
}

std::u16string ResText(Id id) { return ResText(id, core::TextLanguage()); }

}  // namespace resOwn
