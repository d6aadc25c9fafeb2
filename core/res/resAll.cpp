// SPDX-License-Identifier: GPL-3.0-or-later
// The shared message table: buttons, pop-up items, folder alias and log-saving texts.
#include "resAll.h"

namespace resAll {

std::u16string JapaneseText(std::int16_t id) {
  // Ids listed together share one text; an id not listed has no text.
  switch (id) {
    case 5:
    case 8043: return u"ｷｬﾝｾﾙ";
    case 10: return u"実行中に中断します";
    // The filter of the log's save dialog; the dialog carries its own copy.
    case 11: return u"LogFile(*.LOG)|*.LOG|全てのファイル(*.*)|*.*";
    case 20: return u"で使用したレジストリを全て削除します";
    case 30: return u"中断しました";
    case 31: return u"全て終了しました";
    // Folder-creation texts that no window looks up.
    case 100: return u"作成するフォルダ名を入力してください";
    case 101: return u"フォルダ名には [\\] は使用できません";
    case 102: return u"フォルダ名には [*] は使用できません";
    case 103: return u"フォルダ名には [?] は使用できません";
    case 104: return u"フォルダは作成できませんでした";
    case 105: return u"フォルダ作成時異常が発生しました";
    case 106: return u"フォルダ名は入力されていません";
    case 107: return u"フォルダ名に異常な値があります";
    case 108: return u"フォルダ名の先頭と末尾には [.] は使用できません";
    case 110: return u"フォルダ名入力";
    case 1005: return u"リフレッシュ";
    case 1006: return u"フォルダエリアスの追加";
    case 1007: return u"フォルダエリアスのメンテナンス";
    case 1100:
    case 11101: return u"フォルダエリアス名を入力してください";
    case 1101: return u"フォルダエリアス名入力";
    case 1102: return u"同一のフォルダエリアス名は追加できません";
    case 2006: return u"全て選択";
    case 2007: return u"全て選択の解除";
    case 2008: return u"初期化";
    case 5100: return u"ファイルが存在しています。上書きしてよろしいですか";
    case 5101: return u"セーブできませんでした。";
    // The About box's three contact lines: neutral texts, no personal contact.
    case 7003: return u"Morvane2";
    case 7004: return u"ファイル名を一括して変換します";
    case 7005: return u"連絡先の登録はありません";
    case 8042: return u"初期値";
    case 8044: return u"設定";
    case 8045: return u"設定を初期設定に戻します";
    case 8046: return u"設定を中断して、閉じます";
    case 8047: return u"設定を有効にして、閉じます";
    case 8056: return u"リサイズ時、小フォームも変更";
    case 8057: return u"小フォームが親フォームにあわせてリサイズされます";
    case 8058: return u"ＴｏｏｌＴｉｐを表示";
    case 8059: return u"マウス停止時の説明を表示するかしないかの設定をします";
    case 8060: return u"結果をクリップボートにコピー";
    case 8061: return u"自動実行時、結果を自動的にクリップボートにコピーします";
    case 11000: return u"のエリアスメンテナンス";
    case 11003: return u"名前の変更";
    case 11006: return u"現在選択しているフォルダエリアス名の変更します";
    case 11007: return u"フォルダエリアス名に対応するフォルダ名";
    case 11008: return u"フォルダエリアス登録一覧";
    case 11009: return u"現在選択しているフォルダエリアスを１つ上に移動します";
    case 11010: return u"現在選択しているフォルダエリアスを１つ下に移動します";
    case 11011: return u"現在選択しているフォルダエリアスを削除します";
    case 11012: return u"全て削除します";
    case 11102: return u"フォルダエリアス名の変更";
    case 11103: return u"すでに存在するフォルダエリアス名には変更できません";
    default: return {};
  }
}

std::u16string ResText(std::int16_t id, core::Language language) {
  if (language == core::Language::English) {
    // An English text not yet written shows the Japanese one rather than nothing (a test keeps them paired).
    std::u16string english = EnglishText(id);
    if (!english.empty()) return english;
  }
  return JapaneseText(id);
}

std::u16string ResText(std::int16_t id) { return ResText(id, core::TextLanguage()); }

}  // namespace resAll
