// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts beyond the two message tables, in Japanese and English.
#include "core/res/resOwn.h"

#include <array>
#include <string_view>

namespace resOwn {

namespace {

// Holds further texts as pairs of Japanese and English and looks them up by Id instead of by
// number. The value of the Id is the row's index in kTexts, so a new text needs its row at the
// same position as its enumerator, in both languages. One ResText takes a language, one uses
// core::TextLanguage, and the one with arguments starts from the latter's text and fills in %1 to
// %3.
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
    {u"文字コード修復（EUC-JP→UTF-8）", u"Repair encoding (EUC-JP→UTF-8)"},
    {u"文字化け修復", u"Mend double-encoded names"},
    {u"NFC正規化", u"Normalize to NFC"},
    {u"%1個の名前（「%2」とその中の全てのファイルとフォルダ）を%3します。よろしいですか？",
     u"%3: %1 names (\"%2\" and every file and folder in it). Go ahead?"},
    {u"%1個の名前は、EUC-JPかもしれません。Shift_JISとして修復しますか？（いいえ: その名前は変更しません）",
     u"%1 names may be EUC-JP. Repair them as Shift_JIS? (No: those names stay)"},
    {u"%1個の名前は、このままで日本語として読めます。それでも修復しますか？（いいえ: その名前は変更しません）",
     u"%1 names read as Japanese as they stand. Mend them all the same? (No: those names stay)"},
    {u"\u3000修復 %1件、変更なし %2件、修復できず %3件", u"\u3000%1 repaired, %2 unchanged, %3 not repaired"},
    {u"\u3000フォルダの中を読めませんでした", u"\u3000The folder could not be listed"},
    {u"リフレッシュ", u"Refresh"},
    {u"作者：Pelkora's Soft", u"Author: Pelkora's Soft"},
    {u"\u3000一致するファイルがありません", u"\u3000No file matches"},
    {u"直前の変換（%1件）を元に戻しますか？", u"Undo the last run (%1 files)?"},
    {u"他のユーザーが書き換えられる変換の記録は読み込みません（元に戻す操作もできません）。",
     u"Records of runs that other users could change are not read (and nothing can be undone)."},
    {u"変換の記録を保存できないため、ファイル名は変更しません。",
     u"The record of the run cannot be kept, so no file is renamed."},
    {u"変換の記録を閉じられませんでした。次回の起動時に記録を確認します。",
     u"The record of the run could not be closed. It is checked at the next start."},
    {u"%1・Qt %2 使用", u"%1, uses Qt %2"},
    {u"変更 %1件\u3000変更なし %2件\u3000失敗 %3件", u"Renamed %1, unchanged %2, failed %3"},
    {u"（%1件）", u" (%1 files)"},
}};

}  // namespace

std::u16string ResText(Id id, core::Language language) {
  // The index is not checked, so id must be a real text: Id::Count is one past the last row.
  const Row& row = kTexts[static_cast<std::size_t>(id)];
  return std::u16string(language == core::Language::English ? row.english : row.japanese);
}

std::u16string ResText(Id id) { return ResText(id, core::TextLanguage()); }

// Fills the placeholders in one pass over the pattern, never over inserted text: a folder named
// "a%1" given as a2 stays "a%1". ListCount with "12" gives " (12 files)" in English. Placeholders
// may stand in any order, and an omitted argument leaves nothing in its place.
std::u16string ResText(Id id, const std::u16string& a1, const std::u16string& a2, const std::u16string& a3) {
  const std::u16string pattern = ResText(id);
  std::u16string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The size test keeps the look-ahead inside the text. A % at the very end, or before anything
    // but 1 to 3, is copied as it is; "%10" would give a1 followed by 0.
    if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'3') {
      text += pattern[i + 1] == u'1' ? a1 : pattern[i + 1] == u'2' ? a2 : a3;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace resOwn
