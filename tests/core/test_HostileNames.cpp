// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and unusual names through all seven conversions, on the local file system and on FAT through FUSE:
// each ends renamed, unchanged or with one honest failure line, and no file is replaced, lost or stranded.
#include "core/RenamePlan.h"
#include "core/RunLog.h"
#include "core/TargetList.h"
#include "tests/core/RenameRun.h"
#include "tests/support/FatMount.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace coretest;
using testsupport::TempFolder;

// What one mode did to one file, as the log shows it.
enum class Ending : char { Renamed = 'R', Same = 'S', Failed = 'F', Lfn = 'L', No83 = 'N', Garbled = '?' };

struct HostileName {
  const char* name;
  std::u16string target;
  std::vector<std::u16string> beside;  // other files in the same folder
  // Per mode 0 to 6 on a case-sensitive local file system: R renamed, S same name, F 20002, L 20000, N 20005.
  std::string endings;
  std::map<int, std::u16string> newNames;  // the exact new name of some modes
};

void PrintTo(const HostileName& row, std::ostream* out) { *out << row.name; }

std::u16string Repeat(char16_t c, std::size_t n) { return std::u16string(n, c); }
std::u16string Native(const std::string& bytes) { return platform::TextFromNative(bytes); }

const std::vector<HostileName>& Table() {
  static const std::vector<HostileName> table = {
      // 255 bytes: no temporary name could be made, and none is needed where case is told apart.
      {"bytes_255",
       Repeat(u'a', 251) + u".txt",
       {},
       "RLSFRFS",
       {{0, Repeat(u'A', 251) + u".TXT"}, {4, u"AAAAAAAA.TXT"}}},
      {"bytes_255_upper", Repeat(u'A', 251) + u".TXT", {}, "SLRFRFS", {{2, Repeat(u'a', 251) + u".txt"}}},
      // 84 letters become 252 bytes in full width, with ".txt" one past the limit; 83 with ".html5" just fit.
      {"full_width_past_255", Repeat(u'a', 84) + u".txt", {}, "RLSFRFS", {}},
      {"full_width_exactly_255",
       Repeat(u'a', 83) + u".html5",
       {},
       "RLSFRRS",
       {{5, Repeat(u'ａ', 83) + u".html5"}, {4, u"AAAAAAAA.HTM"}}},
      {"newline", u"two\nlines.txt", {}, "RLSFNRS", {{0, u"TWO\nLINES.TXT"}, {5, u"ｔｗｏ\nｌｉｎｅｓ.txt"}}},
      {"tab", u"a\tb.txt", {}, "RLSFNRS", {{0, u"A\tB.TXT"}}},
      {"c1_control", u"\u009B2J.txt", {}, "RLRFNRS", {{2, u"\u009B2j.txt"}}},
      {"leading_blank", u" lead.txt", {}, "RLSFNRS", {{5, u"　ｌｅａｄ.txt"}}},
      {"trailing_dot", u"name.", {}, "RLSFNRS", {{0, u"NAME."}, {5, u"ｎａｍｅ."}}},
      {"only_dots", u"...", {}, "SLSFNRS", {{5, u"．．."}}},
      // Half width makes ".." of it, which names the parent folder: the second rename fails and moves it back.
      {"full_width_two_dots", u"．．", {}, "SLSFNSF", {}},
      {"full_width_three_dots", u"．．．", {}, "SLSFNSR", {{6, u"..."}}},
      // Names in the bytes of another encoding: every conversion that changes characters leaves them as they are
      // (their trail bytes look like ASCII letters), and they have no short name.
      {"shift_jis_bytes", Native("\x83\x65\x83\x58\x83\x67.txt"), {}, "SSSFSSS", {}},                       // テスト
      {"shift_jis_letter_trail_bytes", Native("\x83\x4A\x83\x5E\x83\x4A\x83\x69.TXT"), {}, "SSSFSSS", {}},  // カタカナ
      {"shift_jis_short_name", Native("\x95\x5C.txt"), {}, "SSSFSSS", {}},                       // 表, trail 0x5C
      {"shift_jis_half_width", Native("\xB6\xC0\xB6\xC5 1.txt"), {}, "SSSFSSS", {}},             // ｶﾀｶﾅ 1
      {"shift_jis_extension", Native("a.\x83\x65\x83\x4C\x83\x58\x83\x67"), {}, "SSSFSSS", {}},  // a.テキスト
      {"euc_jp_bytes", Native("\xA5\xC6\xA5\xB9\xA5\xC8 abc.txt"), {}, "SSSFSSS", {}},           // テスト abc
      {"euc_jp_kanji", Native("\xC6\xFC\xCB\xDC\xB8\xEC.TXT"), {}, "SSSFSSS", {}},               // 日本語
      // Outside the Basic Multilingual Plane: the case functions work on single units and leave the pairs alone.
      {"outside_bmp_small",
       u"\U00010428\U0001F600a.txt",
       {},
       "RLSFNRS",
       {{0, u"\U00010428\U0001F600A.TXT"}, {5, u"\U00010428\U0001F600ａ.txt"}}},
      {"outside_bmp_capital", u"\U00010400B.TXT", {}, "SLRFNRS", {{2, u"\U00010400b.txt"}, {5, u"\U00010400Ｂ.TXT"}}},
      // ガ decomposed, as macOS stores it: full width and half width compose it first, as if it had been written ガ.
      {"combining_voiced_mark", u"カ\u3099.txt", {}, "RLSFNRR", {{5, u"ガ.txt"}, {6, u"ｶﾞ.txt"}}},
      {"combining_voiced_mark_beside_its_composed_copy", u"カ\u3099.txt", {u"ガ.txt"}, "RLSFNFR", {{6, u"ｶﾞ.txt"}}},
      // Names that a conversion maps onto another file's name: refused, both kept.
      {"full_width_beside_its_half_width", u"ａ.txt", {u"a.txt"}, "RLSFNSF", {}},
      {"half_width_beside_its_full_width", u"a.txt", {u"ａ.txt"}, "RRSRRFS", {}},
      {"upper_beside_its_lower", u"A.TXT", {u"a.txt"}, "SSFSSRS", {}},
      {"half_width_kana_beside_its_full_width", u"ｶﾞ.txt", {u"ガ.txt"}, "RRSRRFS", {}},
      // Two files here; on FAT the 8+3 name is the other file's name in another spelling and must be refused.
      {"name83_onto_another_spelling", u"verylongname1.txt", {u"verylong.txt"}, "RLSFRRS", {{4, u"VERYLONG.TXT"}}},
  };
  return table;
}

std::string Show(const std::u16string& text) { return testsupport::FuseChecks::Show(text); }

std::string ContentOf(const std::u16string& name) { return "content of " + platform::Utf8FromText(name); }

// Creates a file that must not exist yet: on a case-insensitive file system a second spelling would open the
// first file. False when the file system cannot hold the name.
bool CreateFile(const std::u16string& path, const std::string& content) {
  const int fd = open(platform::NativeFromText(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  return close(fd) == 0 && written;
}

// Every file of the folder by its exact name, with its content.
std::map<std::u16string, std::string> Listing(const std::u16string& folder) {
  std::map<std::u16string, std::string> files;
  const std::string native = platform::NativeFromText(folder);
  DIR* dir = opendir(native.c_str());
  if (!dir) return files;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::ifstream in(native + "/" + name, std::ios::binary);
    files[platform::TextFromNative(name)] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  closedir(dir);
  return files;
}

bool HasControl(const std::u16string& line) {
  return std::any_of(line.begin(), line.end(), [](char16_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); });
}

// Which of the forms the rename step logs the lines take, with the result and the renamed list to match;
// Garbled for anything else.
Ending EndingOf(const std::u16string& path, const std::u16string& newPath, const Outcome& outcome) {
  const auto is = [&](const Lines& lines, std::int16_t result, bool listed) {
    const bool renamedOk = listed ? outcome.renamed == std::vector<std::u16string>{newPath} : outcome.renamed.empty();
    return outcome.lines == lines && outcome.result == result && renamedOk;
  };
  if (!newPath.empty() && newPath != path && is(RenamedLines(path, newPath), 0, true)) return Ending::Renamed;
  if (newPath == path && is(Lines{FirstLine(path), kSame}, 0, true)) return Ending::Same;
  if (FailedWithAReason(outcome.lines, path) && outcome.result == 1 && outcome.renamed.empty()) return Ending::Failed;
  if (is(FailedLines(path, kLfn), 1, false)) return Ending::Lfn;
  if (is(FailedLines(path, kNo83), 1, false)) return Ending::No83;
  return Ending::Garbled;
}

// Renames the row's file in a folder of its own with the mode and lists what is wrong; "skip" alone when the
// file system cannot hold the row's names.
std::vector<std::string> Check(const HostileName& row, std::int16_t mode, const std::u16string& folder,
                               bool expectEndings) {
  std::vector<std::string> problems;
  const std::u16string path = folder + u"/" + row.target;
  std::vector<std::u16string> files = row.beside;
  files.insert(files.begin(), row.target);
  std::map<std::u16string, std::string> before;
  for (const auto& name : files) {
    if (!CreateFile(folder + u"/" + name, ContentOf(name))) return {"skip"};
    before[name] = ContentOf(name);
  }
  if (Listing(folder) != before) return {"skip"};  // the file system changed a name as it stored it

  const core::Options options = core::DefaultOptions();
  // The name the plan gives: the conversion's, or the old one where the plan keeps it.
  const std::u16string newPath = core::RunPlanner(mode, options).Plan(path).newPath;
  const Outcome outcome = Change(path, mode, options);
  const Ending ending = EndingOf(path, newPath, outcome);
  if (ending == Ending::Garbled) problems.push_back("the log is none of the forms:" + Shown(outcome.lines));
  if (expectEndings && static_cast<char>(ending) != row.endings.at(mode)) {
    problems.push_back(std::string("ended as ") + static_cast<char>(ending) + ", expected " + row.endings.at(mode));
  }
  if (ending == Ending::Renamed && row.newNames.count(mode) != 0 &&
      names::FileNamePart(newPath) != row.newNames.at(mode)) {
    problems.push_back("new name " + Show(names::FileNamePart(newPath)) + ", expected " + Show(row.newNames.at(mode)));
  }
  for (const auto& line : outcome.lines) {
    if (HasControl(line)) problems.push_back("a control character in the log line " + Show(line));
  }
  auto expected = before;
  if (ending == Ending::Renamed) {
    expected.erase(row.target);
    expected[names::FileNamePart(newPath)] = ContentOf(row.target);
  }
  const auto after = Listing(folder);
  if (after != expected) {
    std::string shown;
    for (const auto& [name, content] : after) shown += " " + Show(name) + "=" + content;
    problems.push_back("on the disk:" + shown);
  }
  return problems;
}

std::string ModeName(std::int16_t mode) { return "mode " + std::to_string(mode); }

class HostileNames : public testing::TestWithParam<HostileName> {};

TEST_P(HostileNames, EveryModeEndsAsTheLogSaysAndLosesNothing) {
  const HostileName& row = GetParam();
  for (std::int16_t mode = 0; mode <= 6; ++mode) {
    SCOPED_TRACE(ModeName(mode));
    TempFolder folder;
    const auto problems = Check(row, mode, folder.Text(), true);
    ASSERT_NE(problems, std::vector<std::string>{"skip"}) << "the local file system refused the name";
    for (const auto& problem : problems) ADD_FAILURE() << problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileNames, testing::ValuesIn(Table()),
                         [](const testing::TestParamInfo<HostileName>& info) { return std::string(info.param.name); });

// The same table on FAT: case-insensitive, and fusefat stores no name beyond ASCII (the temporary name among
// them). What it cannot hold is skipped; everything else must still end as its log says, with nothing lost.
TEST(HostileNamesOnFat, EveryModeEndsAsTheLogSaysAndLosesNothing) {
  MORVANE2_FAT_MOUNT_OR_SKIP(fat);
  const auto outcome = fat.Run(
      [&](testsupport::FuseChecks& check) {
        int folderNumber = 0;
        int checked = 0;
        for (const auto& row : Table()) {
          for (std::int16_t mode = 0; mode <= 6; ++mode) {
            const std::u16string folder = fat.TextOf(u"r" + platform::TextFromUtf8(std::to_string(++folderNumber)));
            if (mkdir(platform::NativeFromText(folder).c_str(), 0755) != 0) {
              check.Expect(false, "cannot make a folder on the mount");
              return;
            }
            const auto problems = Check(row, mode, folder, false);
            if (problems == std::vector<std::string>{"skip"}) continue;
            ++checked;
            for (const auto& problem : problems) {
              check.Expect(false, std::string(row.name) + ", " + ModeName(mode) + ": " + problem);
            }
          }
        }
        check.Expect(checked >= 7 * 5, "too few names could be stored on the mount to check anything");
      },
      std::chrono::seconds(120));
  EXPECT_TRUE(outcome.Passed()) << outcome.Report();
}

// One run over every hostile name: the run log, the clipboard text and the saved log keep one line per log line,
// and the visible form in the log reads back to the names.
TEST(HostileNames, TheLogTheClipboardAndTheSavedLogKeepOneLinePerLogLine) {
  TempFolder folder;
  core::RunLog log;
  core::RenamedList renamed;
  const core::Options options = core::DefaultOptions();
  core::RenameContext context{log, renamed, options};
  int index = 0;
  std::vector<std::u16string> paths;
  for (const auto& row : Table()) {
    const std::u16string sub = u"f" + platform::TextFromUtf8(std::to_string(++index));
    folder.MakeFolder(sub);
    paths.push_back(folder.TextOf(sub + u"/" + row.target));
    ASSERT_TRUE(CreateFile(paths.back(), ContentOf(row.target)));
    core::FileNameChange(context, paths.back(), 0);
  }
  ASSERT_GT(log.Count(), 0);

  testsupport::RecordingUi ui;
  log.LogCopy(ui);
  const std::u16string text = ui.clipboard;
  std::vector<std::u16string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
    end = text.find(u"\r\n", start);
    ASSERT_NE(end, std::u16string::npos);
    lines.push_back(text.substr(start, end - start));
  }
  ASSERT_EQ(static_cast<int>(lines.size()), log.Count());
  for (const auto& line : lines) {
    EXPECT_EQ(line.find_first_of(u"\r\n"), std::u16string::npos) << Show(line);
    EXPECT_FALSE(HasControl(line)) << Show(line);
  }
  // Each file's first line shows its path, and the visible form reads back to it.
  std::size_t found = 0;
  for (const auto& line : lines) {
    if (line.size() < 4 || line.rfind(u"[ ", 0) != 0) continue;
    const std::u16string shown = names::TextFromVisible(line.substr(2, line.size() - 4));
    for (const auto& path : paths) {
      if (shown == names::ShortDispPath(path)) ++found;
    }
  }
  EXPECT_EQ(found, paths.size());

  log.LogWrite(ui, folder.TextOf(u"run.LOG"));
  std::ifstream in(folder.NativeOf(u"run.LOG"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t crlf = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line feed inside a line";
      ++crlf;
    } else if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "a lone carriage return";
    }
  }
  EXPECT_EQ(static_cast<int>(crlf), log.Count());
}

// "." and ".." name folders, never files: whichever spelling brings them, they are not taken.
TEST(HostileNames, DotComponentsAreNeverTaken) {
  TempFolder folder;
  folder.MakeFolder(u"sub");
  testsupport::RecordingUi ui;
  core::TargetList targets(ui);
  for (const auto& name : {u".", u"..", u"sub/..", u"sub/."}) {
    SCOPED_TRACE(platform::Utf8FromText(name));
    EXPECT_TRUE(targets.Gaibu_ListInAdd(folder.TextOf(name)));
  }
  EXPECT_EQ(targets.Count(), 0);
}

// ---- Paths near PATH_MAX (4096 bytes with the closing NUL) ----

// A file whose full path is exactly pathBytes long, in a chain of long folder names.
std::u16string DeepFile(const TempFolder& top, std::size_t pathBytes, const std::string& name) {
  std::string folder = top.Path().string();
  const std::size_t folderBytes = pathBytes - 1 - name.size();
  int index = 0;
  while (folderBytes - folder.size() - 1 > 255) {
    folder += "/" + std::to_string(++index) + std::string(200, 'd');
    if (mkdir(folder.c_str(), 0755) != 0) return {};
  }
  folder += "/" + std::string(folderBytes - folder.size() - 1, 'e');
  if (mkdir(folder.c_str(), 0755) != 0) return {};
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary) << "deep";
  return platform::TextFromNative(path);
}

TEST(HostileNames, DeepPathsRenameWhereTheNamesFitAndFailHonestlyWhereNot) {
  const struct {
    const char* name;
    std::size_t pathBytes;
    std::string fileName;
    std::int16_t mode;
    Ending ending;
    std::string nameAfter;
  } cases[] = {
      // The temporary name would pass 4095 bytes, but none is needed where case is told apart.
      {"no_temporary_name_needed", 4090, "readme.txt", 0, Ending::Renamed, "README.TXT"},
      {"direct_rename_fits", 4090, "readme.txt", 4, Ending::Renamed, "README.TXT"},
      {"everything_fits", 4070, "readme.txt", 0, Ending::Renamed, "README.TXT"},
      // Full width adds 40 bytes: the new path does not fit, the rename fails and the file keeps its name.
      {"full_width_path_too_long", 4070, "abcdefghijklmnopqrst.txt", 5, Ending::Failed, "abcdefghijklmnopqrst.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder top;
    const std::u16string path = DeepFile(top, c.pathBytes, c.fileName);
    ASSERT_EQ(platform::NativeFromText(path).size(), c.pathBytes);
    testsupport::RecordingUi ui;
    core::TargetList targets(ui);
    ASSERT_TRUE(targets.Gaibu_ListInAdd(path));
    ASSERT_EQ(targets.Count(), 1);
    EXPECT_EQ(targets.Entry(0), path);

    const std::u16string newPath = core::NewPathGet(path, c.mode, core::DefaultOptions());
    const Outcome outcome = Change(path, c.mode);
    EXPECT_EQ(EndingOf(path, newPath, outcome), c.ending) << Shown(outcome.lines);
    const std::u16string folder = names::DirNamePart(path);
    EXPECT_EQ(Listing(folder),
              (std::map<std::u16string, std::string>{{platform::TextFromNative(c.nameAfter), "deep"}}));
  }
}

}  // namespace
