// SPDX-License-Identifier: GPL-3.0-or-later
// The options of morvane2-cli, declared once.
#include "app/cli/CliOptionTable.h"

#include <array>

namespace cli {

namespace {

constexpr std::array kOptions = {
    OptionSpec{OptionId::Mode, 'm', "mode", "MODE", "the conversion (see Modes); default: the silent run's setting"},
    OptionSpec{OptionId::DryRun, 'n', "dry-run", "", "print each old path, a tab and the new path; rename nothing"},
    OptionSpec{OptionId::Json, '\0', "json", "",
               "one JSON object per file on standard output instead of the log: old, new, outcome, reason"},
    OptionSpec{OptionId::Quiet, 'q', "quiet", "", "no run log on standard output (errors still go to standard error)"},
    OptionSpec{OptionId::Verbose, 'v', "verbose", "", "at the end, count the files renamed and not renamed"},
    OptionSpec{OptionId::Hira, '\0', "hira", "", "the half-width conversion also converts hiragana"},
    OptionSpec{OptionId::NoHira, '\0', "no-hira", "", "it leaves hiragana alone"},
    OptionSpec{OptionId::DblExt, '\0', "dblext", "", "full- and half-width keep double extensions such as .tar.gz"},
    OptionSpec{OptionId::NoDblExt, '\0', "no-dblext", "", "only the part after the last dot is the extension"},
    OptionSpec{OptionId::FilesFrom, '\0', "files-from", "FILE",
               "read paths from FILE, one per line ('-': standard input); UTF-8 or UTF-16 with a byte order mark"},
    OptionSpec{OptionId::Nul, '0', "", "", "the list separates paths with NUL instead of line breaks"},
    OptionSpec{OptionId::Recover, '\0', "recover", "",
               "only put back the files an interrupted run left under a name of its own"},
    OptionSpec{OptionId::Undo, '\0', "undo", "",
               "take back the most recent run not yet undone (again: the one before)"},
    OptionSpec{OptionId::History, '\0', "history", "", "list the kept runs: time, conversion, files, undone or not"},
    OptionSpec{OptionId::Help, 'h', "help", "", "show this text"},
    OptionSpec{OptionId::Version, 'V', "version", "", "show the version"},
};

}  // namespace

std::span<const OptionSpec> OptionTable() { return kOptions; }

}  // namespace cli
