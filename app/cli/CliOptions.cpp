// The command line of morvane2-cli parsed into a plain struct.
#include "app/cli/CliOptions.h"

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
  std::u16string_view name;
  std::u16string_view caption;
  std::u16string_view shortCaption;  // also taken: the caption without the brackets
  core::ConvMode mode;
  bool bytesOnly;  // only where names are bytes (not on Windows, whose names are UTF-16)
  const char* help;
};

const Repair kRepairs[] = {
    {u"sjis", u"文字コード修復（Shift_JIS→UTF-8）", u"文字コード修復", core::ConvMode::SjisRepair, true,
     "names left in Shift_JIS (CP932) to UTF-8"},
    {u"eucjp", u"文字コード修復（EUC-JP→UTF-8）", u"", core::ConvMode::EucJpRepair, true,
     "names left in EUC-JP to UTF-8"},
    {u"mojibake", u"文字化け修復", u"", core::ConvMode::MojibakeRepair, false,
     "UTF-8 names read as CP932 and saved again as UTF-8, mended"},
    {u"nfc", u"NFC正規化", u"", core::ConvMode::Nfc, false, "decomposed names (a Mac's) composed"},
};

bool Offered(const Repair& repair) { return !repair.bytesOnly || platform::kCp932Names; }

std::u16string AsciiLower(const std::u16string& text) {
  std::u16string lower = text;
  for (auto& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

std::string Shown(const std::u16string& text) { return platform::Utf8FromText(text); }

std::u16string ButtonCaption(int mode) {
  return resMorvane::ResText(static_cast<std::int16_t>(resMorvane::id::kExeCaption + mode));
}

// The seven button captions as the help lists them: "大文字, LFN除, ...".
std::string ButtonCaptions() {
  std::u16string list;
  for (int i = 0; i < core::kConvModeCount; ++i) list += (i > 0 ? u", " : u"") + ButtonCaption(i);
  return Shown(list);
}

// The help's lines for the repairs offered here.
std::string RepairHelp() {
  std::string help;
  for (const Repair& repair : kRepairs) {
    if (!Offered(repair)) continue;
    help += "                       or " + Shown(std::u16string(repair.name)) + " (" +
            Shown(std::u16string(repair.caption)) + "): " + repair.help + ";\n";
  }
  return help;
}

}  // namespace

std::optional<std::int16_t> ModeFromText(const std::u16string& text) {
  // A single digit is the ConvMode itself.
  if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
    if (const auto mode = core::ConvModeFromIndex(text[0] - u'0')) return static_cast<std::int16_t>(*mode);
    return std::nullopt;
  }
  const std::u16string lower = AsciiLower(text);
  for (int i = 0; i < core::kConvModeCount; ++i) {
    // The button's caption and the Options dialog's caption of the same conversion.
    const auto option = static_cast<std::int16_t>(resMorvane::id::kOptionExeCaption + i);
    if (lower == kModeNames[i] || text == ButtonCaption(i) || text == resMorvane::ResText(option)) {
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

bool ParseCliOptions(const std::vector<std::u16string>& args, CliOptions& options, std::string& error) {
  return ParseCliOptions(ArgumentSource{args.size(), [&args](std::size_t i) { return args[i]; }}, options, error);
}

bool ParseCliOptions(const ArgumentSource& args, CliOptions& options, std::string& error) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.count; ++i) {
    const std::u16string arg = args.at(i);
    // An empty argument names no file; most often a variable that the script left unset.
    if (arg.empty()) {
      error = "an empty argument is not a path";
      return false;
    }
    // A lone "-" is a path like any other; "--" makes every later argument a path.
    if (optionsEnded || arg.size() < 2 || arg[0] != u'-') {
      options.pathArgs.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    if (arg == u"--") {
      optionsEnded = true;
      continue;
    }

    auto takeValue = [&](const std::u16string& name, std::u16string& value) {
      if (i + 1 >= args.count) {
        error = "option " + Shown(name) + " needs a value";
        return false;
      }
      value = args.at(++i);
      return true;
    };
    auto setMode = [&](const std::u16string& value) {
      options.mode = ModeFromText(value);
      if (!options.mode) error = "unknown mode '" + Shown(value) + "' (see --help)";
      return options.mode.has_value();
    };

    if (arg[1] == u'-') {
      const std::size_t equals = arg.find(u'=');
      const std::u16string name = arg.substr(0, equals);
      const bool hasValue = equals != std::u16string::npos;
      std::u16string value = hasValue ? arg.substr(equals + 1) : std::u16string();
      if (name == u"--mode" || name == u"--files-from") {
        if (!hasValue && !takeValue(name, value)) return false;
        if (name == u"--mode") {
          if (!setMode(value)) return false;
        } else {
          options.filesFrom = std::move(value);
        }
        continue;
      }
      if (hasValue) {
        error = "option " + Shown(name) + " takes no value";
        return false;
      }
      if (name == u"--dry-run") {
        options.dryRun = true;
      } else if (name == u"--force") {
        options.force = true;
      } else if (name == u"--recursive") {
        options.recursive = true;
      } else if (name == u"--hira" || name == u"--no-hira") {
        options.hira = name == u"--hira";
      } else if (name == u"--dblext" || name == u"--no-dblext") {
        options.dblExt = name == u"--dblext";
      } else if (name == u"--recover" || name == u"--undo" || name == u"--history") {
        if (options.action != CliAction::Rename) {
          error = "only one of --recover, --undo and --history at a time";
          return false;
        }
        options.action = name == u"--recover" ? CliAction::Recover
                         : name == u"--undo"  ? CliAction::Undo
                                              : CliAction::History;
      } else if (name == u"--help") {
        options.help = true;
      } else if (name == u"--version") {
        options.version = true;
      } else {
        error = "unknown option " + Shown(name) + " (see --help)";
        return false;
      }
      continue;
    }

    // Short options may be bundled (-n0); -m takes the rest of the argument or the next one.
    for (std::size_t k = 1; k < arg.size(); ++k) {
      const char16_t c = arg[k];
      if (c == u'm') {
        std::u16string value = arg.substr(k + 1);
        if (value.empty() && !takeValue(u"-m", value)) return false;
        if (!setMode(value)) return false;
        break;
      }
      if (c == u'n') {
        options.dryRun = true;
      } else if (c == u'r') {
        options.recursive = true;
      } else if (c == u'0') {
        options.nulSeparated = true;
      } else if (c == u'h') {
        options.help = true;
      } else {
        error = "unknown option -" + Shown(std::u16string(1, c)) + " (see --help)";
        return false;
      }
    }
  }
  if (options.action != CliAction::Rename && (!options.pathArgs.empty() || options.filesFrom || options.dryRun)) {
    error = "--recover, --undo and --history take no path, list or dry run";
    return false;
  }
  if (options.action != CliAction::Rename && (options.force || options.recursive)) {
    error = "--force and --recursive are for a run";
    return false;
  }
  if (options.nulSeparated && !options.filesFrom) {
    error = "option -0 is for a list read with --files-from";
    return false;
  }
  return true;
}

std::string HelpText() {
  return "Usage: morvane2-cli [OPTIONS] PATH...\n"
         "Renames each file to the name its conversion gives; never replaces another file.\n"
         "\n"
         "  -m, --mode MODE      upper, upper-unless-lfn, lower, sfn, 8+3, zenkaku, hankaku,\n"
         "                       a button caption (" +
         ButtonCaptions() + ") or 0 to 6;\n" + RepairHelp() +
         "                       default: the conversion of the silent run in the settings (lower case)\n"
         "  -n, --dry-run        print each old path, a TAB and the new path; change nothing\n"
         "  -r, --recursive      a repair takes each folder given and renames every name under it, folders\n"
         "                       included, deepest first, the folder's own name last; never through a\n"
         "                       symbolic link or into another mount\n"
         "      --force          a repair renames an ambiguous name all the same: Shift_JIS that may be\n"
         "                       EUC-JP, a name that reads as Japanese as it stands\n"
         "      --hira           the half-width conversion also converts hiragana\n"
         "      --no-hira        it leaves hiragana alone\n"
         "      --dblext         full-width and half-width keep double extensions such as .tar.gz\n"
         "      --no-dblext      they treat only the last dot as the extension\n"
         "      --files-from FILE  read paths from FILE, one per line ('-': standard input)\n"
         "  -0                   the list file separates paths with NUL instead of line breaks\n"
         "      --recover        only put back the files an interrupted run left under a name of its own\n"
         "      --undo           take back the most recent run not yet undone (again: the run before)\n"
         "      --history        list the kept runs: time, conversion, files renamed, undone or not\n"
         "  -h, --help           show this text\n"
         "      --version        show the version\n"
         "\n"
         "Folders and unreadable files are skipped. Standard output carries the run log.\n"
         "Every run is journaled first; a run that cannot write its journal renames nothing (exit status 1).\n"
         "Every start puts back what an interrupted run left under a temporary name, reported on standard error.\n"
         "Exit status: 0 every file bears its new name, 1 at least one was not renamed, 2 usage error,\n"
         "128 + N stopped by signal N (Ctrl+C: 130) after the file it was on.\n";
}

}  // namespace cli
