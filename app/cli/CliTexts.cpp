// SPDX-License-Identifier: GPL-3.0-or-later
// The CLI's own messages in English and Japanese.
#include "app/cli/CliTexts.h"

#include "platform/Text.h"

#include <array>
#include <string_view>

namespace cli {

namespace {

// Holds the command line's messages as paired English and Japanese patterns and turns one into
// finished text. Text picks the row by the numeric value of the id, chooses the column from
// g_language, and copies the pattern while putting the arguments in place of the numbered marks.
// TextUtf8 wraps it for callers that work in UTF-8. The language is the one piece of changeable
// state and has no lock, so it has to be set before any thread that asks for a text is started.
core::Language g_language = core::Language::English;

// One message in both languages. The views point at string literals, which live as long as the
// program, so a row owns nothing and the whole table can be a compile-time constant.
struct TextRow {
  // Not read by the lookup, which goes by position alone; it lets the order of the rows be checked
  // against the enum.
  CliText id;
  std::u16string_view english;
  // Uses the same mark numbers for the same arguments as the English, since callers pass them
  // without knowing which column is used.
  std::u16string_view japanese;
};

// In the order of CliText, which the lookup relies on (a test checks it).
constexpr std::array kTexts = {
    TextRow{CliText::EmptyArgument, u"an empty argument is not a path", u"空の引数はパスではありません"},
    TextRow{CliText::NeedsValue, u"option %1 needs a value", u"オプション %1 には値が必要です"},
    TextRow{CliText::UnknownMode, u"unknown mode '%1' (see --help)", u"変換 '%1' はありません（--help を参照）"},
    TextRow{CliText::BadJobs, u"--jobs takes a number of workers from 1 to 256, not '%1'",
            u"--jobs には 1 から 256 までのワーカー数を指定します（'%1' は指定できません）"},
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
    TextRow{
        CliText::JournalsRefused,
        u"the journals are not read, nothing replayed or undone: %1 (the folder must be yours alone)",
        u"変換の記録を読み込まないため、再実行も元に戻す操作もしません：%1（フォルダは本人専用である必要があります）"},
    TextRow{CliText::JournalLeftAlone, u"journal left alone: %1", u"変換の記録に手を付けません：%1"},
    TextRow{CliText::RecoveryPutBack, u"put back after an interrupted run: %1 -> %2",
            u"中断された変換から元に戻しました：%1 -> %2"},
    TextRow{CliText::RecoveryEmptyRemoved, u"removed the empty placeholder an interrupted run left: %1",
            u"中断された変換が残した空の仮ファイルを削除しました：%1"},
    TextRow{CliText::RecoverySecondRemoved, u"removed the second name a run left to one file: %1 (the file is %2)",
            u"変換が一つのファイルに残した二つ目の名前を削除しました：%1（ファイルは %2）"},
    TextRow{
        CliText::RecoverySecondStays,
        u"could not remove the second name a run left to one file: %1 (the file is %2: %3); the next start "
        u"tries again",
        u"変換が一つのファイルに残した二つ目の名前を削除できませんでした：%1（ファイルは %2：%3）。次の起動時にもう一度"
        u"試みます"},
    TextRow{CliText::RecoveryLeftUnder, u"left under the name an interrupted run gave it: %1 (%2: %3)",
            u"中断された変換が付けた名前のままです：%1（%2：%3）"},
    TextRow{CliText::RecoveryNoTrace, u"an interrupted run left no trace of %1 (nor of %2); left alone",
            u"中断された変換の %1 が見つかりません（%2 もありません）。そのままにします"},
    TextRow{CliText::JournalNotReplayed, u"cannot replay the journal %1; left as it is",
            u"記録 %1 を再実行できないため、そのままにします"},
    TextRow{CliText::NoRunToUndo, u"no run to undo", u"元に戻せる変換がありません"},
    TextRow{CliText::UndoBusy, u"the run to undo is in use by another copy of the program; nothing undone",
            u"元に戻す変換の記録は別のMorvane2が使用中のため、何も元に戻しません"},
    TextRow{CliText::UndoCannotWrite, u"cannot write to the journal %1: %2; nothing undone",
            u"記録 %1 に書き込めないため、何も元に戻しません：%2"},
    TextRow{CliText::UndoPutBack, u"put back: %1 -> %2", u"元に戻しました：%1 -> %2"},
    TextRow{CliText::UndoNotThere, u"skipped, renamed, removed or replaced since the run: %1",
            u"変換の後に名前の変更・削除・置き換えがあったため、飛ばしました：%1"},
    TextRow{CliText::UndoNameTaken, u"skipped, the old name is taken by another file: %1 -> %2",
            u"元の名前を別のファイルが使っているため、飛ばしました：%1 -> %2"},
    TextRow{CliText::UndoFailed, u"could not put back: %1 -> %2 (%3)", u"元に戻せませんでした：%1 -> %2（%3）"},
    TextRow{CliText::UndoUnknown, u"could not put back, the journal does not say where the run left it: %1 -> %2",
            u"記録に変換後の場所がないため、元に戻せませんでした：%1 -> %2"},
    TextRow{CliText::UndoNotMarked, u"the journal %1 could not be marked undone (%2); the next start checks it again",
            u"記録 %1 に元に戻したことを書けませんでした（%2）。次の起動時にもう一度確認します"},
    TextRow{CliText::JournalCannotKeep, u"cannot keep the run's journal in %1: %2; nothing renamed",
            u"変換の記録を %1 に保存できないため、何も変更しません：%2"},
    TextRow{CliText::JournalNotTrusted, u"cannot keep the run's journal: %1; nothing renamed",
            u"変換の記録を保存できないため、何も変更しません：%1"},
    TextRow{CliText::Counts, u"%1 renamed, %2 unchanged, %3 not renamed", u"変更 %1、変更なし %2、未変更 %3"},
    TextRow{CliText::RecursiveNotRepair,
            u"--recursive is for the repairs (sjis, eucjp, mojibake, nfc); the seven conversions rename files only",
            u"--recursive は修復（sjis、eucjp、mojibake、nfc）用です。7つの変換はファイルだけを変更します"},
    TextRow{CliText::FolderNotListed, u"the folder cannot be listed, the names in it are left as they are",
            u"フォルダの中を読めないため、中の名前はそのままにします"},
};

}  // namespace

// A plain write to the shared variable. Texts already built keep their language; later calls to
// Text use the new one.
void SetCliLanguage(core::Language language) { g_language = language; }

// Lets callers ask other modules for reasons in the same language, as FileSteps does for the plan
// and step reasons it prints beside these messages.
core::Language CliLanguage() { return g_language; }

// Builds the message in one pass over the pattern. Inserted arguments are not scanned again, so a
// file name that itself contains %2 comes out as it is. An argument left out is empty and its mark
// simply disappears. With NeedsValue and a1 "--jobs", the English result is "option --jobs needs a
// value".
std::u16string Text(CliText id, const std::u16string& a1, const std::u16string& a2, const std::u16string& a3) {
  // The index is not checked: a row missing from the middle of the table would shift every later
  // message by one and leave the last id pointing past the end.
  const TextRow& row = kTexts[static_cast<std::size_t>(id)];
  // Any language other than Japanese falls back to English.
  const std::u16string_view pattern = g_language == core::Language::Japanese ? row.japanese : row.english;
  std::u16string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The length is tested before the next unit is read, so a % at the very end is copied as an
    // ordinary character, as is one followed by anything but 1, 2 or 3.
    if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'3') {
      text += pattern[i + 1] == u'1' ? a1 : pattern[i + 1] == u'2' ? a2 : a3;
      // Steps over the digit; the loop's own increment then leaves the mark. In "option %1 needs a
      // value" the % is at 7, i becomes 8 here and the copy resumes at 9.
      ++i;
    } else {
      // Copying single UTF-16 units keeps surrogate pairs whole, because neither half can equal %
      // or a digit.
      text += pattern[i];
    }
  }
  return text;
}

// Takes only the first argument, so it suits patterns with no mark beyond %1; a %2 or %3 would
// vanish from the result. The argument goes to UTF-16 for the substitution and the whole message
// comes back as UTF-8.
std::string TextUtf8(CliText id, const std::string& a1) {
  return platform::Utf8FromText(Text(id, platform::TextFromUtf8(a1)));
}

}  // namespace cli
