// SPDX-License-Identifier: GPL-3.0-or-later
// The options of morvane2-cli, declared once.
#include "app/cli/CliOptionTable.h"

#include <array>

namespace cli {

namespace {

// Holds the command line's options as constant rows that the parser and the help text in
// CliOptions.cpp read through OptionTable(). The parser finds a row by its short or long name,
// takes a non-empty value name as the sign that a value must follow, and passes the row's id to
// ApplyOption, which does the work. HelpText prints the rows in the order they stand here, with
// the English or the Japanese words. Both lookups stop at the first match, so a name given to two
// rows would hide the second.
constexpr std::array kOptions = {
    OptionSpec{OptionId::Mode, 'm', "mode", "MODE", "the conversion (see Modes); default: the silent run's setting",
               "変換（Modes を参照）。既定: 設定の自動実行の変換"},
    OptionSpec{OptionId::DryRun, 'n', "dry-run", "", "print each old path, a tab and the new path; rename nothing",
               "変更前と変更後のパスをタブ区切りで表示（何も変更しない）"},
    OptionSpec{OptionId::Recursive, 'r', "recursive", "",
               "a repair takes each folder given and every name under it, folders included, deepest first and the "
               "folder's own name last; never through a symbolic link or into another mount",
               "修復で、指定したフォルダとその中のすべての名前（フォルダも）を深い順に、最後にフォルダ自身を変更。"
               "シンボリックリンクはたどらず、別のファイルシステムには入りません"},
    OptionSpec{OptionId::Force, '\0', "force", "",
               "a repair renames an ambiguous name all the same: Shift_JIS that may be EUC-JP, a name that reads as "
               "Japanese as it stands",
               "修復で、判断できない名前も変更します（EUC-JPかもしれないShift_JIS、このままで日本語として読める名前）"},
    OptionSpec{OptionId::Json, '\0', "json", "",
               "one JSON object per file on standard output instead of the log: old, new, outcome, reason",
               "実行履歴の代わりにファイルごとに JSON を1行: old, new, outcome, reason"},
    OptionSpec{OptionId::Quiet, 'q', "quiet", "", "no run log on standard output (errors still go to standard error)",
               "標準出力に実行履歴を書かない（エラーは標準エラー出力に）"},
    OptionSpec{OptionId::Verbose, 'v', "verbose", "", "at the end, count the files renamed and not renamed",
               "最後に、変更したファイルとしなかったファイルの数を表示"},
    OptionSpec{OptionId::Hira, '\0', "hira", "", "the half-width conversion also converts hiragana",
               "半角変換でひらがなも変換します"},
    OptionSpec{OptionId::NoHira, '\0', "no-hira", "", "it leaves hiragana alone", "半角変換でひらがなを変換しません"},
    OptionSpec{OptionId::DblExt, '\0', "dblext", "", "full- and half-width keep double extensions such as .tar.gz",
               "全角・半角変換で .tar.gz などの２重拡張子を変換しません"},
    OptionSpec{OptionId::NoDblExt, '\0', "no-dblext", "", "only the part after the last dot is the extension",
               "最後のドットの後だけを拡張子とします"},
    OptionSpec{OptionId::FilesFrom, '\0', "files-from", "FILE",
               "read paths from FILE, one per line ('-': standard input); UTF-8 or UTF-16 with a byte order mark",
               "FILE からパスを1行ずつ読みます（-: 標準入力）。UTF-8、BOM 付き UTF-16"},
    OptionSpec{OptionId::Nul, '0', "", "", "the list separates paths with NUL instead of line breaks",
               "リストのパスを改行ではなく NUL で区切ります"},
    OptionSpec{
        OptionId::Jobs, 'j', "jobs", "N",
        "rename with N workers at once, each taking whole folders (1: one file after another); default: "
        "as many as pay on the folders' file system",
        "N 個のワーカーで同時に変更（フォルダごとに担当。1: 1ファイルずつ）。既定: ファイルシステムに合わせた数"},
    OptionSpec{OptionId::Recover, '\0', "recover", "",
               "only put back the files an interrupted run left under a name of its own",
               "中断された実行が一時ファイル名で残したファイルを戻すだけ"},
    OptionSpec{OptionId::Undo, '\0', "undo", "", "take back the most recent run not yet undone (again: the one before)",
               "まだ戻していない最新の実行を元に戻します（再度: その前）"},
    OptionSpec{OptionId::History, '\0', "history", "", "list the kept runs: time, conversion, files, undone or not",
               "記録された実行の一覧: 時刻、変換、ファイル数、戻したか"},
    OptionSpec{OptionId::Help, 'h', "help", "", "show this text", "この説明を表示します"},
    OptionSpec{OptionId::Version, 'V', "version", "", "show the version", "バージョンを表示します"},
};

}  // namespace

// The span points into a constant array at namespace scope, so it stays valid for the whole run.
// LongOption and ShortOption count on that: they return the address of a row, which the parser
// goes on using after the lookup has ended. A table built inside this function would leave those
// pointers dangling. The array's length is deduced from its rows, so adding one needs no count
// changed here or in the callers, which loop over the span.
std::span<const OptionSpec> OptionTable() { return kOptions; }

}  // namespace cli
