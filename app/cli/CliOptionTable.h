// SPDX-License-Identifier: GPL-3.0-or-later
// The options of morvane2-cli, declared once: the parser, --help and the checks of the man page and the bash
// completion all read this table.
#pragma once

#include <span>
#include <string_view>

namespace cli {

enum class OptionId {
  Mode,
  DryRun,
  Recursive,
  Force,
  Json,
  Quiet,
  Verbose,
  Hira,
  NoHira,
  DblExt,
  NoDblExt,
  FilesFrom,
  Nul,
  Jobs,
  Recover,
  Undo,
  History,
  Help,
  Version,
};

struct OptionSpec {
  OptionId id;
  char shortName;             // '\0': none
  std::string_view longName;  // without its dashes; empty: none
  std::string_view value;     // the name of its value in the help; empty: it takes none
  std::string_view help;      // what --help says of it, wrapped there to the width of a terminal
  std::string_view helpJa;    // the same in Japanese
};

// In the order --help lists them. A new option is one row here and one case in ApplyOption (CliOptions.cpp).
std::span<const OptionSpec> OptionTable();

}  // namespace cli
