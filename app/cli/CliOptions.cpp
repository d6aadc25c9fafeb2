// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of morvane2-cli parsed into a plain struct.
#include "app/cli/CliOptions.h"

#include "app/cli/CliOptionTable.h"
#include "app/cli/CliTexts.h"
#include "core/ConvMode.h"
#include "core/res/resMorvane.h"
#include "platform/Cp932.h"
#include "platform/Text.h"

#include <array>
#include <utility>

namespace cli {

namespace {

// The English names, in ConvMode order; the Japanese captions come from the message table.
const std::array<std::u16string_view, core::kConvModeCount> kModeNames = {
    u"upper", u"upper-unless-lfn", u"lower", u"sfn", u"8+3", u"zenkaku", u"hankaku",
};

// The repairs: ConvModes after the seven buttons, with no button and no digit; by name or the pop-up item's caption.
struct Repair {
  // Must be lower case: ModeFromText compares it with the lowered input, so "NFC" finds "nfc", but
  // a capital here would match nothing.
  std::u16string_view name;
  std::u16string_view caption;
  // Empty where there is none; ModeFromText tests for that, or the empty value of "--mode=" would
  // match it.
  std::u16string_view shortCaption;  // also taken: the caption without the brackets
  core::ConvMode mode;
  bool bytesOnly;  // only where names are bytes (not on Windows, whose names are UTF-16)
  std::string_view help;
  std::string_view helpJa;
};

// Searched after the seven button conversions, so a name or caption that equals one of theirs
// would never be reached. The help lists the repairs in this order.
const Repair kRepairs[] = {
    {u"sjis", u"文字コード修復（Shift_JIS→UTF-8）", u"文字コード修復", core::ConvMode::SjisRepair, true,
     "names left in Shift_JIS (CP932) to UTF-8; one that may be EUC-JP only with --force",
     "Shift_JIS（CP932）のままの名前を UTF-8 に（EUC-JPかもしれない名前は --force のときだけ）"},
    {u"eucjp", u"文字コード修復（EUC-JP→UTF-8）", u"", core::ConvMode::EucJpRepair, true,
     "names left in EUC-JP to UTF-8", "EUC-JP のままの名前を UTF-8 に"},
    {u"mojibake", u"文字化け修復", u"", core::ConvMode::MojibakeRepair, false,
     "UTF-8 names read as CP932 and saved again as UTF-8, mended where the round trip is exact",
     "Shift_JIS として読まれて UTF-8 で保存し直された名前を元に（往復が正確なときだけ）"},
    {u"nfc", u"NFC正規化", u"", core::ConvMode::Nfc, false, "decomposed names (a Mac's) composed",
     "分解された名前（macOS）を合成した形に"},
};

// Asked by both ModeFromText and HelpText, so that the help lists just the repairs the parser
// takes. Where kCp932Names is false, sjis and eucjp drop out, and mojibake and nfc stay.
bool Offered(const Repair& repair) { return !repair.bytesOnly || platform::kCp932Names; }

// Folds A to Z by arithmetic, apart from any locale: "SFN" becomes "sfn", while Japanese text and
// full-width letters pass unchanged.
std::u16string AsciiLower(const std::u16string& text) {
  std::u16string lower = text;
  for (auto& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

std::string Shown(const std::u16string& text) { return platform::Utf8FromText(text); }

// The button's Japanese caption, which names the conversion whatever language the window speaks.
std::u16string ButtonCaption(int mode, core::Language language = core::Language::Japanese) {
  // Adds the mode to the first caption's number, so the captions must lie one after another in the
  // resources, in ConvMode order.
  return resMorvane::ResText(static_cast<std::int16_t>(resMorvane::id::kExeCaption + mode), language);
}

}  // namespace

// Tries a digit, then the seven button conversions, then the repairs, and gives the first match.
// No match gives an empty optional, which ApplyOption reports as an unknown mode.
std::optional<std::int16_t> ModeFromText(const std::u16string& text) {
  // A single digit is the ConvMode itself.
  if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
    // A digit that stands for no conversion is refused here and not tried as a name.
    if (const auto mode = core::ConvModeFromIndex(text[0] - u'0')) return static_cast<std::int16_t>(*mode);
    return std::nullopt;
  }
  const std::u16string lower = AsciiLower(text);
  for (int i = 0; i < core::kConvModeCount; ++i) {
    // The button's caption and the Options dialog's caption of the same conversion.
    const auto option = static_cast<std::int16_t>(resMorvane::id::kOptionExeCaption + i);
    // The captions in Japanese, and the English window's too (any letter case: "Wide", "wide").
    const std::u16string english = AsciiLower(ButtonCaption(i, core::Language::English));
    // The English name and English caption are compared with the lowered text, the two Japanese
    // captions with the text as typed.
    if (lower == kModeNames[i] || text == ButtonCaption(i) || lower == english ||
        text == resMorvane::ResText(option, core::Language::Japanese)) {
      return static_cast<std::int16_t>(i);
    }
  }
  for (const Repair& repair : kRepairs) {
    if (!Offered(repair)) continue;
    if (lower == repair.name || text == repair.caption ||
        (!repair.shortCaption.empty() && text == repair.shortCaption)) {
      return static_cast<std::int16_t>(repair.mode);
    }
  }
  return std::nullopt;
}

namespace {

// The name must match in full and in case: "--dry" does not find dry-run. Rows without a long name
// are passed over, or "--=x", whose name is empty, would find the row of -0.
const OptionSpec* LongOption(const std::u16string& name) {
  for (const OptionSpec& row : OptionTable()) {
    if (!row.longName.empty() && name == platform::TextFromUtf8(std::string(row.longName))) return &row;
  }
  return nullptr;
}

// Case counts here: -v is verbose and -V is version.
const OptionSpec* ShortOption(char16_t c) {
  for (const OptionSpec& row : OptionTable()) {
    if (row.shortName != '\0' && c == static_cast<char16_t>(row.shortName)) return &row;
  }
  return nullptr;
}

// The option as the user wrote it, for messages: "--mode" or "-m".
std::string Spelling(const OptionSpec& row, bool asLong) {
  // The std::string around "-" is needed: a plain literal plus a char would move the pointer
  // instead of joining the two.
  return asLong ? "--" + std::string(row.longName) : std::string("-") + row.shortName;
}

// More workers than this only wait on one another.
constexpr unsigned kMaxJobs = 256;

// Rename is the default and stands for no action asked for yet. The same action may come twice,
// but --undo with --history fails, in either order.
bool SetAction(CliOptions& options, CliAction action, std::string& error) {
  if (options.action != CliAction::Rename && options.action != action) {
    error = TextUtf8(CliText::OneAction);
    return false;
  }
  options.action = action;
  return true;
}

// What one option does; the value is empty for an option that takes none.
bool ApplyOption(OptionId id, const std::u16string& value, CliOptions& options, std::string& error) {
  // An option given again overwrites what it set before, so the last of --hira and --no-hira wins.
  // With neither given, the optional stays empty and MakeCliConfig keeps the stored setting.
  switch (id) {
    case OptionId::Mode:
      options.mode = ModeFromText(value);
      if (!options.mode) error = TextUtf8(CliText::UnknownMode, Shown(value));
      return options.mode.has_value();
    case OptionId::DryRun: options.dryRun = true; return true;
    case OptionId::Recursive: options.recursive = true; return true;
    case OptionId::Force: options.force = true; return true;
    case OptionId::Json: options.json = true; return true;
    case OptionId::Quiet: options.quiet = true; return true;
    case OptionId::Verbose: options.verbose = true; return true;
    case OptionId::Hira: options.hira = true; return true;
    case OptionId::NoHira: options.hira = false; return true;
    case OptionId::DblExt: options.dblExt = true; return true;
    case OptionId::NoDblExt: options.dblExt = false; return true;
    case OptionId::FilesFrom: options.filesFrom = value; return true;
    case OptionId::Nul: options.nulSeparated = true; return true;
    case OptionId::Jobs: {
      unsigned jobs = 0;
      for (const char16_t c : value) {
        // The limit is tested before the next digit is added, so a long number cannot overflow:
        // jobs is at most 256 when multiplied. "99999" grows to 999, and the fourth digit then
        // resets it to 0.
        if (c < u'0' || c > u'9' || jobs > kMaxJobs) {
          jobs = 0;
          break;
        }
        jobs = jobs * 10 + static_cast<unsigned>(c - u'0');
      }
      // Zero means an empty value, a character that is no digit, a number cut off above, or a
      // plain 0. All are refused, as 0 in CliOptions means that no count was given. "300" ends the
      // loop at 300 and is caught by the second test.
      if (jobs == 0 || jobs > kMaxJobs) {
        error = TextUtf8(CliText::BadJobs, Shown(value));
        return false;
      }
      options.jobs = jobs;
      return true;
    }
    case OptionId::Recover: return SetAction(options, CliAction::Recover, error);
    case OptionId::Undo: return SetAction(options, CliAction::Undo, error);
    case OptionId::History: return SetAction(options, CliAction::History, error);
    case OptionId::Help: options.help = true; return true;
    case OptionId::Version: options.version = true; return true;
  }
  return false;
}

}  // namespace

// The lambda refers to the caller's vector, which is enough because the source is used only during
// this call.
bool ParseCliOptions(const std::vector<std::u16string>& args, CliOptions& options, std::string& error) {
  return ParseCliOptions(ArgumentSource{args.size(), [&args](std::size_t i) { return args[i]; }}, options, error);
}

// Goes from left to right and stops at the first error, with a message in error; options then
// holds what was read up to there and is not to be used. Help and version do not end the parse, so
// a mistake after --help is still reported.
bool ParseCliOptions(const ArgumentSource& args, CliOptions& options, std::string& error) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.count; ++i) {
    const std::u16string arg = args.at(i);
    // An empty argument names no file; most often a variable that the script left unset.
    if (arg.empty()) {
      error = TextUtf8(CliText::EmptyArgument);
      return false;
    }
    // A lone "-" is a path like any other; "--" makes every later argument a path.
    if (optionsEnded || arg.size() < 2 || arg[0] != u'-') {
      // The index counts the options too: in "-n a.txt" the path is stored as 1.
      options.pathArgs.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    if (arg == u"--") {
      // This "--" itself is dropped; a second one is a path, because optionsEnded is tested first.
      optionsEnded = true;
      continue;
    }

    // Moves i on, so that the outer loop does not read the value again as an option or a path. The
    // next argument is taken even if it starts with a dash: "--mode -n" asks for the mode "-n".
    auto takeValue = [&](const std::string& name, std::u16string& value) {
      if (i + 1 >= args.count) {
        error = TextUtf8(CliText::NeedsValue, name);
        return false;
      }
      value = args.at(++i);
      return true;
    };

    if (arg[1] == u'-') {
      // The first equals sign ends the name, so a value may hold more of them: "--files-from=a=b"
      // names the file "a=b".
      const std::size_t equals = arg.find(u'=');
      // Without a sign the count is npos, which takes the rest. In "--mode=sfn" the sign is at 6,
      // so four characters are taken from 2 on.
      const std::u16string name = arg.substr(2, equals == std::u16string::npos ? equals : equals - 2);
      const OptionSpec* row = LongOption(name);
      if (!row) {
        error = TextUtf8(CliText::UnknownOption, "--" + Shown(name));
        return false;
      }
      // Kept apart from the value's text, because "--mode=" does give a value, an empty one, and
      // must not take the next argument instead.
      const bool hasValue = equals != std::u16string::npos;
      std::u16string value = hasValue ? arg.substr(equals + 1) : std::u16string();
      if (row->value.empty() && hasValue) {
        error = TextUtf8(CliText::TakesNoValue, Spelling(*row, true));
        return false;
      }
      if (!row->value.empty() && !hasValue && !takeValue(Spelling(*row, true), value)) return false;
      if (!ApplyOption(row->id, value, options, error)) return false;
      continue;
    }

    // Short options may be bundled (-n0); one that takes a value takes the rest of the argument or the next one.
    for (std::size_t k = 1; k < arg.size(); ++k) {
      const OptionSpec* row = ShortOption(arg[k]);
      if (!row) {
        error = TextUtf8(CliText::UnknownOption, "-" + Shown(std::u16string(1, arg[k])));
        return false;
      }
      if (row->value.empty()) {
        if (!ApplyOption(row->id, {}, options, error)) return false;
        continue;
      }
      // The rest of the bundle is the value: "-nmsfn" sets the dry run and then the mode "sfn". An
      // equals sign is not dropped here, so "-m=sfn" gives "=sfn".
      std::u16string value = arg.substr(k + 1);
      if (value.empty() && !takeValue(Spelling(*row, false), value)) return false;
      if (!ApplyOption(row->id, value, options, error)) return false;
      // The remaining characters were the value and must not be read as options.
      break;
    }
  }
  // Checked after the loop because the order is free: "--undo a.txt" and "a.txt --undo" fail
  // alike.
  if (options.action != CliAction::Rename && (!options.pathArgs.empty() || options.filesFrom || options.dryRun)) {
    error = TextUtf8(CliText::ActionAlone);
    return false;
  }
  // Without a list file, -0 is for the names on standard input, which are read only when no path is given.
  if (options.nulSeparated && !options.filesFrom && !options.pathArgs.empty()) {
    error = TextUtf8(CliText::NulWithPaths);
    return false;
  }
  if (options.quiet && options.json) {
    error = TextUtf8(CliText::QuietWithJson);
    return false;
  }
  if (options.action != CliAction::Rename && (options.force || options.recursive)) {
    error = TextUtf8(CliText::ActionAlone);
    return false;
  }
  return true;
}

// Adds up UTF-16 units and not bytes, so that Japanese help text lines up: "半角a" is five columns
// and nine bytes in mixed width would not tell that.
std::size_t TextColumns(const std::string& utf8) {
  std::size_t columns = 0;
  for (const char16_t unit : platform::TextFromUtf8(utf8)) {
    // East Asian wide and full-width characters take two columns; half-width katakana one.
    const bool wide = (unit >= 0x1100 && unit <= 0x115F) || (unit >= 0x2E80 && unit <= 0xA4CF) ||
                      (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0xF900 && unit <= 0xFAFF) ||
                      (unit >= 0xFE30 && unit <= 0xFE4F) || (unit >= 0xFF00 && unit <= 0xFF60) ||
                      (unit >= 0xFFE0 && unit <= 0xFFE6) || (unit >= 0xD800 && unit <= 0xDBFF);
    // The first half of a surrogate pair has already counted two columns for the whole character.
    if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
    columns += wide ? 2 : 1;
  }
  return columns;
}

namespace {

constexpr std::size_t kHelpWidth = 80;
// The column where the words begin, which leaves 56 columns for them.
constexpr std::size_t kHelpIndent = 24;

// A term and its words, the words from the indent on and wrapped so that no line passes the width: at blanks,
// and between two Japanese characters, which have none between them.
std::string HelpEntry(const std::string& term, std::string_view words) {
  std::string text = term;
  std::size_t column = TextColumns(term);
  // At least two blanks must part the term from its words. "  -n, --dry-run" has 15 columns and
  // gets 9 blanks; "      --files-from FILE" has 23 and stands on a line of its own. This also
  // keeps the subtraction below from going under zero.
  if (column + 2 > kHelpIndent) {
    text += "\n";
    column = 0;
  }
  text += std::string(kHelpIndent - column, ' ');
  column = kHelpIndent;
  // The pieces that a line may end after: a word of narrow characters, or one wide character.
  struct Piece {
    std::string text;
    // In terminal columns, not in bytes.
    std::size_t width;
    // Remembered and not stored as text, so that the blank can be dropped when the line breaks
    // there.
    bool blankBefore;
  };
  std::vector<Piece> pieces;
  bool blank = false;
  bool previousWide = false;
  const std::u16string all = platform::TextFromUtf8(std::string(words));
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == u' ') {
      // Several blanks in a row count as one, and blanks at the end are lost.
      blank = true;
      continue;
    }
    const std::string one = Shown(all.substr(i, 1));
    const std::size_t width = TextColumns(one);
    // Japanese punctuation never starts a line: it stays with what comes before it.
    const bool closing = std::u16string_view(u"、。，．）」』】ー・：").find(all[i]) != std::u16string_view::npos;
    // "UTF-8、BOM 付き" becomes the pieces "UTF-8、", "BOM", "付" and "き": the comma stays with what it
    // follows, and "BOM" starts anew because the comma is wide.
    if (!closing && (width == 2 || pieces.empty() || blank || previousWide)) {
      pieces.push_back({one, width, blank});
    } else {
      // Needs a piece to add to, so the words must not begin with one of the closing marks.
      pieces.back().text += one;
      pieces.back().width += width;
    }
    previousWide = width == 2;
    blank = false;
  }
  bool lineStart = true;
  for (const Piece& piece : pieces) {
    const std::size_t gap = !lineStart && piece.blankBefore ? 1 : 0;
    // A line may fill column 80 exactly, the gap included. The first piece is placed whatever its
    // width, so no empty line comes out, and a piece wider than 56 columns runs past the edge.
    if (!lineStart && column + gap + piece.width > kHelpWidth) {
      text += "\n" + std::string(kHelpIndent, ' ');
      column = kHelpIndent;
    } else if (gap) {
      text += ' ';
      ++column;
    }
    text += piece.text;
    column += piece.width;
    lineStart = false;
  }
  return text + "\n";
}

// The part before a long name is equally wide with and without a short name, so the long names
// line up: "  -m, --mode MODE" and "      --json".
std::string OptionTerm(const OptionSpec& row) {
  std::string term = "  ";
  term += row.shortName != '\0' ? std::string("-") + row.shortName : "  ";
  if (!row.longName.empty()) term += (row.shortName != '\0' ? ", --" : "  --") + std::string(row.longName);
  if (!row.value.empty()) term += " " + std::string(row.value);
  return term;
}

// What each mode does, in ConvMode order.
constexpr std::array<std::string_view, core::kConvModeCount> kModeHelp = {
    "all upper case",
    "upper case, only where the name already is a valid 8.3 name",
    "all lower case",
    "the short name the file system keeps for the file",
    "a forced 8+3 name: eight characters, a dot and three",
    "full-width characters; folder and extension stay",
    "half-width characters; folder and extension stay",
};
// Read with the same index as kModeHelp, so the two must keep one order. A missing entry would
// still compile and leave that mode without words, as std::array fills up with empty views.
constexpr std::array<std::string_view, core::kConvModeCount> kModeHelpJa = {
    "すべて大文字に",
    "8.3 形式の名前のときだけ大文字に",
    "すべて小文字に",
    "ファイルシステムが持つ短いファイル名に",
    "8+3 形式の名前に（8文字、ドット、3文字）",
    "全角に。フォルダと拡張子はそのまま",
    "半角に。フォルダと拡張子はそのまま",
};

}  // namespace

// Options and modes come from the tables the parser reads, so what it accepts is also listed. The
// language must be set before the call, as CliMain does.
std::string HelpText() {
  const bool ja = CliLanguage() == core::Language::Japanese;
  std::string text =
      "Usage: morvane2-cli [OPTIONS] PATH...\n"
      "       morvane2-cli [OPTIONS] --files-from LIST\n"
      "       find ... | morvane2-cli [OPTIONS]\n";
  text += ja ? "各ファイルを変換後の名前に変更します。他のファイルを上書きすることはありません。\n"
               "パスの指定がないときは、標準入力からパスを1行ずつ読みます（-0: NUL 区切り）。\n"
               "\n"
               "Options:\n"
             : "Renames each file to the name its conversion gives; never replaces another file.\n"
               "Without a path, the paths are read from standard input, one per line (-0: NUL).\n"
               "\n"
               "Options:\n";
  for (const OptionSpec& row : OptionTable()) text += HelpEntry(OptionTerm(row), ja ? row.helpJa : row.help);
  text += ja ? "\nModes（英語名、ボタンの表示名または数字）:\n"
             : "\nModes (an English name, a button caption or the digit):\n";
  for (int i = 0; i < core::kConvModeCount; ++i) {
    // The caption in brackets is the Japanese one in both languages, and the number after it is
    // the digit that --mode takes.
    const std::string term =
        "  " + Shown(std::u16string(kModeNames[i])) + " (" + Shown(ButtonCaption(i)) + ", " + std::to_string(i) + ")";
    text += HelpEntry(term, ja ? kModeHelpJa[i] : kModeHelp[i]);
  }
  for (const Repair& repair : kRepairs) {
    if (!Offered(repair)) continue;
    text += HelpEntry("  " + Shown(std::u16string(repair.name)) + " (" + Shown(std::u16string(repair.caption)) + ")",
                      ja ? repair.helpJa : repair.help);
  }
  // These lines do not pass through HelpEntry and print as they are, so their width is kept by
  // hand, and a change to one language needs the same change in the other.
  text += ja ? "\n"
               "Examples:\n"
               "  morvane2-cli -n -m lower ./*        小文字にした場合の結果を表示\n"
               "  find . -name '*.TXT' | morvane2-cli -m lower\n"
               "  find . -type f -print0 | morvane2-cli -0 -m hankaku --json\n"
               "  morvane2-cli --undo                 最後の実行を元に戻す\n"
               "\n"
               "フォルダと読めないファイルは飛ばします。標準出力には実行履歴を書きます。\n"
               "実行はすべて先に記録し、記録を書けないときは何も変更しません。\n"
               "起動時には、中断された実行が一時ファイル名で残したファイルを元に戻し、\n"
               "標準エラー出力に報告します。\n"
               "\n"
               "Exit status:\n"
               "  0        すべてのファイルが変換後の名前になった\n"
               "  1        変更できなかったファイルがある、または一致するファイルがない\n"
               "  2        使い方の誤り（不明なオプションや変換、読めないリスト、パスなし）\n"
               "  128 + N  シグナル N で、処理中のファイルの後に中断（Ctrl+C: 130）\n"
             : "\n"
               "Examples:\n"
               "  morvane2-cli -n -m lower ./*        show what lower case would do\n"
               "  find . -name '*.TXT' | morvane2-cli -m lower\n"
               "  find . -type f -print0 | morvane2-cli -0 -m hankaku --json\n"
               "  morvane2-cli --undo                 take back the last run\n"
               "\n"
               "Folders and unreadable files are skipped. Standard output carries the run log.\n"
               "Every run is journaled first; a run that cannot write its journal renames\n"
               "nothing. Every start puts back what an interrupted run left under a temporary\n"
               "name, reported on standard error.\n"
               "\n"
               "Exit status:\n"
               "  0        every file bears its new name\n"
               "  1        at least one file was not renamed, or a pattern matched no file\n"
               "  2        usage error: unknown option or mode, unreadable list, no path\n"
               "  128 + N  stopped by signal N (Ctrl+C: 130) after the file it was on\n";
  return text;
}

}  // namespace cli
