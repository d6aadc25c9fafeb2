// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the command line of morvane2-cli: modes, options, values, and what makes a usage error.
#include "app/cli/CliConfig.h"
#include "app/cli/CliOptionTable.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliTexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Exercises the command-line layer in-process, along the path an invocation takes: text to a mode
// number, arguments to CliOptions, then CliOptions laid over the stored options to give a
// CliConfig. Most tests walk a table of cases, where a refused command line is checked only for
// its error. The option table is the reference for the documentation: the man page and the bash
// completion must name exactly its options, the help at least those. SetCliLanguage changes state
// that outlasts the call, so whatever switches the language puts English back afterwards.
TEST(CliModeFromText, NamesCaptionsAndDigits) {
  const struct {
    std::u16string text;
    // nullopt means the text is refused. Digits reach only as far as 6: "7" is refused even where
    // "sjis" gives mode 7. ASCII names match in either case but only as a whole, so "lowercase" is
    // no spelling of "lower".
    std::optional<std::int16_t> mode;
  } cases[] = {
      {u"upper", 0},
      {u"UPPER", 0},
      {u"大文字", 0},
      {u"0", 0},
      {u"upper-unless-lfn", 1},
      {u"LFN除", 1},
      {u"ＬＦＮ除", 1},
      {u"1", 1},
      {u"lower", 2},
      {u"小文字", 2},
      {u"2", 2},
      {u"sfn", 3},
      {u"SFN", 3},
      {u"3", 3},
      {u"8+3", 4},
      {u"８＋３", 4},
      {u"4", 4},
      {u"zenkaku", 5},
      {u"全角", 5},
      {u"5", 5},
      {u"hankaku", 6},
      {u"半角", 6},
      {u"6", 6},
#ifndef _WIN32
      {u"sjis", 7},
      {u"SJIS", 7},
      {u"文字コード修復", 7},
      {u"文字コード修復（Shift_JIS→UTF-8）", 7},
      {u"eucjp", 8},
      {u"文字コード修復（EUC-JP→UTF-8）", 8},
#else
      {u"sjis", std::nullopt},
      {u"文字コード修復", std::nullopt},
      {u"eucjp", std::nullopt},
#endif
      {u"mojibake", 9},
      {u"文字化け修復", 9},
      {u"nfc", 10},
      {u"NFC", 10},
      {u"NFC正規化", 10},
      {u"文字コード修復 (Shift_JIS→UTF-8)", std::nullopt},
      {u"7", std::nullopt},
      {u"-1", std::nullopt},
      {u"02", std::nullopt},
      {u"", std::nullopt},
      {u"Wide", 5},
      {u"narrow", 6},
      {u"Up 8.3", 1},
      {u"lowercase", std::nullopt},
      {u"ｌｏｗｅｒ", std::nullopt},
  };
  for (const auto& c : cases) {
    // The subtraction gives the index of the failing row, which works only because c is a
    // reference into the array; a copy would have an unrelated address.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(cli::ModeFromText(c.text), c.mode);
  }
}

// One command line and what parsing it must give. The fields after ok count only when ok is true;
// the rows for refused lines leave them empty.
struct ParseCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // and underscores.
  const char* name;
  std::vector<std::u16string> args;
  bool ok;
  std::optional<std::int16_t> mode;
  bool dryRun;
  // Three states: empty means the command line did not name the switch, which lets MakeCliConfig
  // keep the stored setting.
  std::optional<bool> hira;
  std::optional<bool> dblExt;
  std::optional<std::u16string> filesFrom;
  bool nul;
  std::vector<std::u16string> paths;
};

class ParseCliOptionsCases : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCliOptionsCases, Parses) {
  const ParseCase& c = GetParam();
  cli::CliOptions options;
  std::string error;
  EXPECT_EQ(cli::ParseCliOptions(c.args, options, error), c.ok);
  if (!c.ok) {
    EXPECT_FALSE(error.empty());
    // The message must fit on one line, since a usage error is reported as a single line on
    // standard error.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    return;
  }
  EXPECT_EQ(options.mode, c.mode);
  EXPECT_EQ(options.dryRun, c.dryRun);
  EXPECT_EQ(options.hira, c.hira);
  EXPECT_EQ(options.dblExt, c.dblExt);
  EXPECT_EQ(options.filesFrom, c.filesFrom);
  EXPECT_EQ(options.nulSeparated, c.nul);
  std::vector<std::u16string> paths;
  // The parser returns indexes into args, not strings. For {"--", "-n", "--mode"} they are 1 and
  // 2, which read back as "-n" and "--mode". With at(), an index out of range fails the test
  // instead of reading past the end.
  for (const std::uint32_t index : options.pathArgs) paths.push_back(c.args.at(index));
  EXPECT_EQ(paths, c.paths);
}

// Values may follow as the next argument, after "=", or attached to a short option. In a bundle
// such as "-n0m" the n and the 0 are switches, and the closing m takes the next argument, "8+3". A
// "-0" beside a path is refused unless --files-from names a list.
INSTANTIATE_TEST_SUITE_P(
    Cli, ParseCliOptionsCases,
    testing::Values(
        ParseCase{"paths_only", {u"a", u"b c"}, true, {}, false, {}, {}, {}, false, {u"a", u"b c"}},
        ParseCase{"mode_long", {u"--mode", u"lower", u"a"}, true, 2, false, {}, {}, {}, false, {u"a"}},
        ParseCase{"mode_equals", {u"--mode=全角", u"a"}, true, 5, false, {}, {}, {}, false, {u"a"}},
        ParseCase{"mode_short_attached", {u"-m6", u"a"}, true, 6, false, {}, {}, {}, false, {u"a"}},
        ParseCase{"bundled_shorts",
                  {u"-n0m", u"8+3", u"--files-from", u"l", u"a"},
                  true,
                  4,
                  true,
                  {},
                  {},
                  u"l",
                  true,
                  {u"a"}},
        ParseCase{"switches",
                  {u"--no-hira", u"--dblext", u"--dry-run", u"a"},
                  true,
                  {},
                  true,
                  false,
                  true,
                  {},
                  false,
                  {u"a"}},
        ParseCase{"last_switch_wins",
                  {u"--hira", u"--no-hira", u"--no-dblext", u"a"},
                  true,
                  {},
                  false,
                  false,
                  false,
                  {},
                  false,
                  {u"a"}},
        ParseCase{"files_from_stdin", {u"--files-from", u"-", u"-0"}, true, {}, false, {}, {}, u"-", true, {}},
        ParseCase{"files_from_equals", {u"--files-from=list.txt"}, true, {}, false, {}, {}, u"list.txt", false, {}},
        ParseCase{"lone_dash_is_a_path", {u"-"}, true, {}, false, {}, {}, {}, false, {u"-"}},
        ParseCase{"double_dash_ends_options",
                  {u"--", u"-n", u"--mode"},
                  true,
                  {},
                  false,
                  {},
                  {},
                  {},
                  false,
                  {u"-n", u"--mode"}},
        ParseCase{"unknown_mode", {u"-m", u"title", u"a"}, false, {}, false, {}, {}, {}, false, {}},
        ParseCase{"mode_without_value", {u"a", u"--mode"}, false, {}, false, {}, {}, {}, false, {}},
        ParseCase{"unknown_long_option", {u"--overwrite", u"a"}, false, {}, false, {}, {}, {}, false, {}},
        ParseCase{"unknown_short_option", {u"-x", u"a"}, false, {}, false, {}, {}, {}, false, {}},
        ParseCase{"switch_with_value", {u"--dry-run=yes", u"a"}, false, {}, false, {}, {}, {}, false, {}},
        ParseCase{"files_from_without_value", {u"--files-from"}, false, {}, false, {}, {}, {}, false, {}},
        ParseCase{"empty_argument", {u"a", u""}, false, {}, false, {}, {}, {}, false, {}},
        ParseCase{"empty_argument_after_double_dash", {u"--", u""}, false, {}, false, {}, {}, {}, false, {}},
        ParseCase{"nul_without_list", {u"-0", u"a"}, false, {}, false, {}, {}, {}, false, {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(MakeCliConfig, TheCommandLineOverridesOnlyWhatItNames) {
  core::Options stored = core::DefaultOptions();
  stored.AutoExe = 6;
  stored.Hira = false;
  stored.DblExp = true;
  cli::CliOptions options;
  // Only an index: MakeCliConfig is not given the arguments themselves, so none have to exist
  // here.
  options.pathArgs = {0};
  options.dblExt = false;
  options.nulSeparated = true;
  const cli::CliConfig config = cli::MakeCliConfig(options, stored);
  // No mode was named, so the stored AutoExe decides. Hira likewise stays false, while the named
  // dblExt replaces the stored true.
  EXPECT_EQ(config.mode, 6);
  EXPECT_FALSE(config.options.Hira);
  EXPECT_FALSE(config.options.DblExp);
  EXPECT_EQ(config.listSeparator, '\0');
  // Mode 0 is a real choice, distinct from an empty optional. Code that took 0 for "not given"
  // would fall back to the stored 6.
  options.mode = 0;
  options.hira = true;
  const cli::CliConfig second = cli::MakeCliConfig(options, stored);
  EXPECT_EQ(second.mode, 0);
  EXPECT_TRUE(second.options.Hira);
  // The Shift_JIS repair is no value of the stored conversion: such a setting names no conversion at all.
  stored.AutoExe = 7;
  // A fresh CliOptions names no mode, so the stored 7 is what gets judged, and -1 stands for no
  // conversion.
  EXPECT_EQ(cli::MakeCliConfig(cli::CliOptions{}, stored).mode, -1);
}

TEST(ParseCliOptions, ConventionsOfOtherCommandLinePrograms) {
  const struct {
    std::vector<std::u16string> args;
    bool ok;
    // -v and -V are different options, and quiet and verbose may both be set at once. Quiet
    // together with json, however, is refused.
    bool json, quiet, verbose, version, nul;
  } cases[] = {
      {{u"-V"}, true, false, false, false, true, false},
      {{u"--version"}, true, false, false, false, true, false},
      {{u"-qv", u"a"}, true, false, true, true, false, false},
      {{u"--quiet", u"--verbose", u"a"}, true, false, true, true, false, false},
      {{u"--json", u"-n", u"a"}, true, true, false, false, false, false},
      {{u"-0"}, true, false, false, false, false, true},  // NUL-separated names on standard input
      {{u"-0", u"-m", u"lower"}, true, false, false, false, false, true},
      {{u"--json", u"-q", u"a"}, false, false, false, false, false, false},
      {{u"--json=yes", u"a"}, false, false, false, false, false, false},
      {{u"-v0", u"a"}, false, false, false, false, false, false},  // -0 with a path given: there is no list to read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    cli::CliOptions options;
    std::string error;
    // ASSERT leaves the whole test at the first mismatch, so later rows are not tried; the
    // parser's message is printed with the failure.
    ASSERT_EQ(cli::ParseCliOptions(c.args, options, error), c.ok) << error;
    if (!c.ok) continue;
    EXPECT_EQ(options.json, c.json);
    EXPECT_EQ(options.quiet, c.quiet);
    EXPECT_EQ(options.verbose, c.verbose);
    EXPECT_EQ(options.version, c.version);
    EXPECT_EQ(options.nulSeparated, c.nul);
  }
}

// The workers of a run: a whole number from 1 to 256, in any of the options' spellings; anything else is a usage
// error that names what was given.
TEST(ParseCliOptions, JobsTakeANumberOfWorkers) {
  const struct {
    std::vector<std::u16string> args;
    unsigned jobs;  // 0: refused
  } cases[] = {
      {{u"--jobs", u"8", u"a"}, 8},
      {{u"--jobs=1", u"a"}, 1},
      {{u"-j4", u"a"}, 4},
      {{u"-nj", u"256", u"a"}, 256},
      {{u"--jobs", u"0", u"a"}, 0},
      {{u"--jobs", u"257", u"a"}, 0},
      {{u"--jobs", u"-3", u"a"}, 0},
      {{u"--jobs=", u"a"}, 0},
      {{u"--jobs", u"4x", u"a"}, 0},
      {{u"-j", u"99999999999999999999", u"a"}, 0},
      {{u"--jobs"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    cli::CliOptions options;
    std::string error;
    // The expected count doubles as the expected verdict. That works because 0 is itself a refused
    // value, so no accepted row can need it. The row of twenty nines exceeds even 64 bits and must
    // be refused rather than wrap round to some small number.
    ASSERT_EQ(cli::ParseCliOptions(c.args, options, error), c.jobs != 0) << error;
    if (c.jobs == 0) {
      EXPECT_NE(error, "");
      continue;
    }
    EXPECT_EQ(options.jobs, c.jobs);
  }
  cli::CliOptions none;
  std::string error;
  ASSERT_TRUE(cli::ParseCliOptions({u"a"}, none, error));
  // Since a user cannot ask for 0, it is free to mean that --jobs was not given.
  EXPECT_EQ(none.jobs, 0u);  // chosen by the run
}

// Every option of the table, as "-x" and "--name", and nothing else.
std::set<std::string> TableOptions() {
  std::set<std::string> names;
  for (const cli::OptionSpec& row : cli::OptionTable()) {
    // A row may lack either spelling: '\0' marks a missing short name, an empty string a missing
    // long one. Without these checks the set would gain a bare "--" or a dash followed by a NUL.
    if (row.shortName != '\0') names.insert(std::string("-") + row.shortName);
    if (!row.longName.empty()) names.insert("--" + std::string(row.longName));
  }
  return names;
}

// A file that cannot be opened gives an empty text, not an error. The callers notice because their
// search for a heading or key then finds nothing and their ASSERT fails.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(MORVANE2_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The words of a text that look like options: "-x" or "--name", split at blanks, quotes and commas.
void AddOptionWords(const std::string& text, std::set<std::string>& names) {
  std::string word;
  // The added blank closes the last word, which would otherwise never be inserted.
  for (const char c : text + " ") {
    if (c == ' ' || c == '"' || c == ',' || c == '\t') {
      // Leaves out a lone "-" and "--", which are arguments but not options. In "-n, --dry-run"
      // the comma ends "-n", and the blank after it ends an empty word, which the size check
      // drops.
      if (word.size() >= 2 && word[0] == '-' && word != "--") names.insert(word);
      word.clear();
    } else {
      word += c;
    }
  }
}

TEST(CliOptionTable, TheManPageListsEveryOptionOfTheTable) {
  const std::string page = ReadSource("man/morvane2-cli.1");
  const std::size_t start = page.find("\n.SH OPTIONS\n");
  ASSERT_NE(start, std::string::npos);
  // Starts one past the line break that opens the found heading, or the search would find that
  // heading again. If OPTIONS is the last section, end is npos and the substr below runs to the
  // end of the page.
  const std::size_t end = page.find("\n.SH ", start + 1);
  std::istringstream section(page.substr(start, end - start));
  // The term of each entry is the line after .TP, in roff: "\-" a dash, "\fR" and the like a change of font.
  std::set<std::string> names;
  std::string line;
  bool term = false;
  while (std::getline(section, line)) {
    // Only a macro line directly after .TP is read as a term, so options mentioned in the
    // descriptions are not collected.
    if (term && !line.empty() && line[0] == '.') {
      std::string plain;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
          plain += '-';
          // Together with the loop's own step this passes both characters of "\-"; the font branch
          // below passes three in the same way.
          ++i;
        } else if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == 'f') {
          plain += ' ';
          i += 2;
        } else {
          plain += line[i];
        }
      }
      // Drops the macro name by starting at the first blank. A line .BR \-m ", " \-\-mode becomes
      // .BR -m ", " --mode, and what follows the name yields "-m" and "--mode". A line without a
      // blank adds nothing.
      AddOptionWords(plain.substr(plain.find(' ') == std::string::npos ? plain.size() : plain.find(' ')), names);
    }
    // Set after the line has been handled, so it applies to the next one. This is a prefix test:
    // ".TP 4" counts too.
    term = line.rfind(".TP", 0) == 0;
  }
  // Equality works both ways: an undocumented option fails, and so does an entry for an option the
  // table no longer has.
  EXPECT_EQ(names, TableOptions());
}

TEST(CliOptionTable, TheBashCompletionOffersEveryOptionOfTheTable) {
  const std::string script = ReadSource("completion/morvane2-cli.bash");
  const std::string key = "local options=\"";
  const std::size_t start = script.find(key);
  ASSERT_NE(start, std::string::npos);
  // The first quote after the opening one ends the list, so the value in the script must not
  // contain a quote itself.
  const std::size_t end = script.find('"', start + key.size());
  std::set<std::string> names;
  AddOptionWords(script.substr(start + key.size(), end - start - key.size()), names);
  EXPECT_EQ(names, TableOptions());
}

class CliHelp : public testing::TestWithParam<core::Language> {
protected:
  void SetUp() override { cli::SetCliLanguage(GetParam()); }
  // Runs even after a failed check, so a Japanese case cannot leave its language to the tests that
  // follow.
  void TearDown() override { cli::SetCliLanguage(core::Language::English); }
};

TEST_P(CliHelp, FitsEightyColumnsAndNamesEveryOption) {
  const std::string help = cli::HelpText();
  std::istringstream lines(help);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(cli::TextColumns(line), 80u) << line;
  std::set<std::string> names;
  // Only the part before the modes is searched, so an option that appears merely in a later
  // example does not count as listed. Should the heading be absent, find gives npos and the whole
  // help is searched.
  AddOptionWords(help.substr(0, help.find("\nModes")), names);
  // One direction only: the help may contain other words that begin with a dash.
  for (const std::string& option : TableOptions()) EXPECT_TRUE(names.count(option)) << option;
  EXPECT_NE(help.find("Examples:"), std::string::npos);
  EXPECT_NE(help.find("Exit status:"), std::string::npos);
  // Japanese help where Japanese was chosen, English otherwise.
  const bool japanese = help.find("変換") != std::string::npos;
  EXPECT_EQ(japanese, GetParam() == core::Language::Japanese);
}

INSTANTIATE_TEST_SUITE_P(Languages, CliHelp, testing::Values(core::Language::English, core::Language::Japanese),
                         [](const auto& info) {
                           return std::string(info.param == core::Language::English ? "English" : "Japanese");
                         });

// Each message has its text in both languages, and the lookup finds its own (the table is in the ids' order).
TEST(CliTexts, EveryMessageInBothLanguages) {
  // Relies on Counts being the last id and on the ids running from 0 without gaps; a message added
  // after Counts would go untested.
  for (int i = 0; i <= static_cast<int>(cli::CliText::Counts); ++i) {
    SCOPED_TRACE(i);
    const auto id = static_cast<cli::CliText>(i);
    cli::SetCliLanguage(core::Language::English);
    // Three arguments are passed whatever the message uses. A "%" still present below means a
    // placeholder that was not filled, so a text with a literal percent sign would fail as well.
    const std::u16string english = cli::Text(id, u"A", u"B", u"C");
    cli::SetCliLanguage(core::Language::Japanese);
    const std::u16string japanese = cli::Text(id, u"A", u"B", u"C");
    EXPECT_FALSE(english.empty());
    // Catches a message whose Japanese text was left as a copy of the English.
    EXPECT_NE(english, japanese);
    EXPECT_EQ(english.find(u'%'), std::u16string::npos);
    EXPECT_EQ(japanese.find(u'%'), std::u16string::npos);
  }
  // Reached even when checks in the loop fail, as they are all EXPECTs; the exact texts below
  // depend on it.
  cli::SetCliLanguage(core::Language::English);
  EXPECT_EQ(cli::Text(cli::CliText::NeedsValue, u"--mode"), u"option --mode needs a value");
  // Counts is the last id of the loop, so a table that had slipped by a row would show here; the
  // three numbers also pin the order of the arguments.
  EXPECT_EQ(cli::Text(cli::CliText::Counts, u"1", u"2", u"3"), u"1 renamed, 2 unchanged, 3 not renamed");
}

}  // namespace
