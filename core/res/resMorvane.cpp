// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own message table: conversion names, captions, option texts, run log phrases.
#include "resMorvane.h"

namespace resMorvane {

// Looks up the program's own messages by number and picks the language. JapaneseText holds the
// Japanese column; ResText with a language asks EnglishText first when that language is English
// and falls back to JapaneseText when the answer is empty. ResText with the id alone takes the
// language from core::TextLanguage and passes it on. Each call returns a fresh string, so a text
// already handed out does not change when the language does.
std::u16string JapaneseText(std::int16_t id) {
  // Ids listed together share one text; an id not listed has no text.
  switch (id) {
    // Captions sit at 10 plus the mode and at 8050 plus the mode: mode 2 gives 12 and 8052, which
    // share a text. Modes 1, 3 and 4 have separate cases because the Options dialog's captions use
    // full-width characters.
    case 10:
    case 8050: return u"大文字";
    case 11: return u"LFN除";
    case 12:
    case 8052: return u"小文字";
    case 13: return u"SFN";
    case 14: return u"8+3";
    case 15:
    case 8055: return u"全角";
    case 16:
    case 8056: return u"半角";
    // Tooltips sit at 20 plus the mode, in the captions' order: mode 3 has caption 13 and tooltip
    // 23, so a change in the order of modes affects both runs.
    case 20: return u"ファイル名を全て大文字に変換します";
    case 21: return u"ファイル名を変更時にＬＦＮになるファイル以外を大文字に変換します";
    case 22: return u"ファイル名を全て小文字に変換します";
    case 23: return u"ファイル名を全てショートファイル名に変換します";
    case 24: return u"ファイル名を全て８＋３形式に変換します";
    case 25: return u"ファイル名を全て全角に変換します（拡張子は変換しません）";
    case 26: return u"ファイル名を全て半角に変換します（拡張子は変換しません）";
    case 1000: return u"変更ファイル格納フォルダ";
    case 1001: return u"変更ファイル格納ドライブを設定します";
    case 1002: return u"変更ファイル格納フォルダを設定します";
    case 1003: return u"現在の変更ファイル格納フォルダ";
    case 2000: return u"変更ファイル名";
    case 2001: return u"変更したいファイルを選択します";
    case 2002: return u"選択したファイルを変更対象とします";
    case 2003: return u"全てのファイルを変更対象とします";
    case 2004: return u"サブフォルダを含めて全てのファイルを変更対象とします";
    case 2010: return u"Filterの設定";
    case 2100: return u"フィルター";
    case 2101: return u"フィルターを入力してください。";
    case 2200: return u"フィルターに不正な値が設定されました。初期値に戻します。（初期値\u3000*.*）";
    case 3000: return u"変更対象ファイル";
    case 3001: return u"このファイル名が変更の対象となります";
    case 3002: return u"選択したファイルを変更の対象からはずします";
    case 3003: return u"全てのファイルを変更の対象からはずします";
    case 3007: return u"変更ファイル格納フォルダを同一";
    // The limit is written into the text in full-width digits, so a new limit has to be changed
    // here and in the English column.
    case 3100: return u"一度で実行できるファイル数は最大１０００までです。";
    case 5000:
    case 5001: return u"実行履歴";
    case 6000: return u"変更正常ファイル名";
    case 6001: return u"変更結果が正常なファイル名";
    case 7000: return u"About";
    case 7001: return u"ファイル名一括変換ツール";
    case 8000: return u"Option";
    case 8038: return u"起動時のファイルは自動的に実行";
    case 8039: return u"ひらがなも変換の対象";
    case 8040: return u"２重拡張子を変換しない";
    case 8041: return u"起動時にファイル名を指定した場合、自動的に実行します。（フォームは表示されません）";
    case 8042: return u"半角変換時、全角ひらがなも半角カタカナに変換します";
    case 8043:
      return u"全角・半角変換時、.LZH.LZH .LZH.ZIP .ZIP.LZH ZIP.ZIP .TAR.GZ .TAR.Z "
             u"は変換しません（拡張子として認識します）";
    case 8051: return u"ＬＦＮ除";
    case 8053: return u"ＳＦＮ";
    case 8054: return u"８＋３";
    case 8060: return u"自動的にファイル名を大文字に変更します";
    case 8061: return u"自動的にファイル名をＬＦＮになる場合以外を大文字に変更します";
    case 8062: return u"自動的にファイル名を小文字に変更します";
    case 8063: return u"自動的にファイル名をＳＦＮに変更します";
    case 8064: return u"自動的にファイル名を８＋３形式に変更します";
    case 8065: return u"自動的にファイル名を全角に変更します";
    case 8066: return u"自動的にファイル名を半角に変更します";
    case 9000: return u"Default";
    case 9005: return u"現在の変更ファイル格納フォルダからコピー";
    case 9007: return u"Ｗｉｎｄｏｗｓのテンポラリからコピー";
    case 9999: return u"Morvane2 for Win32";
    case 10000: return u"変更ファイル格納フォルダ名";
    case 10020: return u"初期設定を無効にして、常に終了時のフォルダに復帰します";
    case 10021: return u"初期設定の変更ファイル格納ドライブ名を設定します";
    case 10022: return u"初期設定の変更ファイル格納フォルダ名を設定します";
    case 10023: return u"初期設定の変更ファイル格納フォルダ名";
    // Run log phrases: each begins with an ideographic space, which indents it under the file's line.
    case 20000: return u"\u3000変更してもＬＦＮの為変更しません";
    case 20001: return u"\u3000ファイル名変更後と同一の為変更しません";
    case 20002: return u"\u3000ファイル名を変更できませんでした";
    // First half of a Japanese sentence that 20004 ends: "the file name" as the object, then
    // "changed to", with the place for a name between them.
    case 20003: return u"\u3000ファイル名を";
    case 20004: return u"\u3000に変更しました";
    case 20005: return u"\u3000８＋３形式にしてもＬＦＮの為変更しません";
    default: return {};
  }
}

std::u16string ResText(std::int16_t id, core::Language language) {
  if (language == core::Language::English) {
    // An English text not yet written shows the Japanese one rather than nothing (a test keeps them paired).
    std::u16string english = EnglishText(id);
    if (!english.empty()) return english;
  }
  // Also reached for English when that lookup was empty. Id 0 is in neither column, so the caller
  // gets an empty string in both languages.
  return JapaneseText(id);
}

std::u16string ResText(std::int16_t id) { return ResText(id, core::TextLanguage()); }

}  // namespace resMorvane
