// SPDX-License-Identifier: GPL-3.0-or-later
// The CLI's own messages in English and Japanese.
#include "app/cli/CliTexts.h"

#include "platform/Text.h"

#include <array>
#include <string_view>

namespace cli {

namespace {

core::Language g_language = core::Language::English;

struct TextRow {
  CliText id;
  std::u16string_view english;
  std::u16string_view japanese;
};

// In the order of CliText, which the lookup relies on (a test checks it).
constexpr std::array kTexts = {
    TextRow{CliText::EmptyArgument, u"an empty argument is not a path", u"空の引数はパスではありません"},
    TextRow{CliText::NeedsValue, u"option %1 needs a value", u"オプション %1 には値が必要です"},
    TextRow{CliText::UnknownMode, u"unknown mode '%1' (see --help)", u"変換 '%1' はありません（--help を参照）"},
    TextRow{CliText::UnknownOption, u"unknown option %1 (see --help)", u"オプション %1 はありません（--help を参照）"},
    TextRow{CliText::TakesNoValue, u"option %1 takes no value", u"オプション %1 は値をとりません"},
    TextRow{CliText::OneAction, u"only one of --recover, --undo and --history at a time",
            u"--recover、--undo、--history は一度に一つだけです"},
    TextRow{CliText::ActionAlone, u"--recover, --undo and --history take no path, list or dry run",
            u"--recover、--undo、--history にはパス、リスト、ドライランを指定できません"},
    TextRow{CliText::NulWithPaths, u"option -0 is for a list: --files-from, or standard input without paths",
            u"-0 はリスト用です（--files-from、またはパスを指定しない標準入力）"},
    TextRow{CliText::QuietWithJson, u"--quiet and --json: --json is what standard output carries",
            u"--quiet と --json は同時に指定できません（--json は標準出力に書きます）"},
    TextRow{CliText::NoPathGiven, u"no path given (see --help)", u"パスが指定されていません（--help を参照）"},
    TextRow{CliText::NoCurrentFolder, u"the current folder cannot be read, skipped",
            u"現在のフォルダを読めないため、飛ばしました"},
    TextRow{CliText::NoSuchFile, u"no such file, skipped", u"ファイルがないため、飛ばしました"},
    TextRow{CliText::IsAFolder, u"is a folder, skipped", u"フォルダのため、飛ばしました"},
    TextRow{CliText::CannotBeRead, u"cannot be read, skipped", u"読めないため、飛ばしました"},
    TextRow{CliText::NoMatch, u"no file matches, not renamed", u"一致するファイルがないため、変更しません"},
    TextRow{CliText::WriteError, u"write error", u"書き込みエラー"},
    TextRow{CliText::CannotReadList, u"cannot read the list file %1", u"リストファイル %1 を読めません"},
    TextRow{CliText::ListReadFailed, u"reading the list file failed", u"リストファイルの読み込みに失敗しました"},
    TextRow{CliText::JournalNotMarked, u"the journal %1 could not be marked finished; the next start replays it",
            u"記録 %1 に終了を書けませんでした。次の起動時に再実行されます"},
    TextRow{CliText::Counts, u"%1 renamed, %2 unchanged, %3 not renamed", u"変更 %1、変更なし %2、未変更 %3"},
    TextRow{CliText::RecursiveNotRepair,
            u"--recursive is for the repairs (sjis, eucjp, mojibake, nfc); the seven conversions rename files only",
            u"--recursive は修復（sjis、eucjp、mojibake、nfc）用です。7つの変換はファイルだけを変更します"},
    TextRow{CliText::FolderNotListed, u"the folder cannot be listed, the names in it are left as they are",
            u"フォルダの中を読めないため、中の名前はそのままにします"},
};

}  // namespace

void SetCliLanguage(core::Language language) { g_language = language; }

core::Language CliLanguage() { return g_language; }

std::u16string Text(CliText id, const std::u16string& a1, const std::u16string& a2, const std::u16string& a3) {
  const TextRow& row = kTexts[static_cast<std::size_t>(id)];
  const std::u16string_view pattern = g_language == core::Language::Japanese ? row.japanese : row.english;
  std::u16string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'3') {
      text += pattern[i + 1] == u'1' ? a1 : pattern[i + 1] == u'2' ? a2 : a3;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string TextUtf8(CliText id, const std::string& a1) {
  return platform::Utf8FromText(Text(id, platform::TextFromUtf8(a1)));
}

}  // namespace cli
