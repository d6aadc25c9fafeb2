// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of morvane2-cli parsed into a plain struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// What a start of morvane2-cli does besides the replay of interrupted runs that every start makes.
enum class CliAction {
  Rename,   // the run (or the dry run) over the paths
  Recover,  // --recover: only the replay, with its report
  Undo,     // --undo: take back the most recent run not yet undone
  History,  // --history: list the kept runs
};

struct CliOptions {
  CliAction action = CliAction::Rename;     // --recover, --undo, --history
  std::optional<std::int16_t> mode;         // -m, --mode, a ConvMode value; nothing: the stored AutoExe
  bool dryRun = false;                      // -n, --dry-run
  bool force = false;                       // --force: the repairs rename an ambiguous name all the same
  bool recursive = false;                   // -r, --recursive: the repairs take a folder and all under it
  bool json = false;                        // --json: one JSON object per file instead of the run log
  bool quiet = false;                       // -q, --quiet: no run log on standard output
  bool verbose = false;                     // -v, --verbose: the counts at the end
  std::optional<bool> hira;                 // --hira / --no-hira; nothing: the stored option
  std::optional<bool> dblExt;               // --dblext / --no-dblext
  std::optional<std::u16string> filesFrom;  // --files-from FILE ("-" is standard input)
  bool nulSeparated = false;                // -0
  unsigned jobs = 0;                        // -j, --jobs N: workers; 0: as many as pay
  bool help = false;                        // -h, --help
  bool version = false;                     // -V, --version
  std::vector<std::uint32_t> pathArgs;      // the index among the arguments of each path, in order
};

// A mode by English name (any letter case), button caption ("大文字", "LFN除", ...) or digit 0 to 6, as a ConvMode
// value; also the repairs, which have no digit: "mojibake" (文字化け修復), "nfc" (NFC正規化) and, where names are
// bytes, "sjis" (文字コード修復（Shift_JIS→UTF-8）, also 文字コード修復) and "eucjp" (文字コード修復（EUC-JP→UTF-8）).
std::optional<std::int16_t> ModeFromText(const std::u16string& text);

// The arguments after the program's name as the parser reads them: their number and the text of one.
struct ArgumentSource {
  std::size_t count = 0;
  std::function<std::u16string(std::size_t)> at;
};

// Parses the arguments; a path is kept as its index, so that a long list is held only where it already is.
// False with a one-line message on a usage error: an empty argument, -0 without --files-from, and the like.
bool ParseCliOptions(const ArgumentSource& args, CliOptions& options, std::string& error);
bool ParseCliOptions(const std::vector<std::u16string>& args, CliOptions& options, std::string& error);

// The text of --help, from the option table; no line wider than 80 columns.
std::string HelpText();

// The columns a text takes on a terminal: two for an East Asian wide or full-width character.
std::size_t TextColumns(const std::string& utf8);

}  // namespace cli
