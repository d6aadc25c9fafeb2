// SPDX-License-Identifier: GPL-3.0-or-later
// The Shift_JIS repair: CP932 names renamed to UTF-8 on disk, UTF-8 names left alone, bytes of neither refused,
// and a UTF-8 spelling already taken leaving both files as they were.
#include "core/SjisRepair.h"

#include "core/ConvMode.h"
#include "core/RenamePlan.h"
#include "names/basAll.h"
#include "platform/Text.h"
#include "tests/core/RenameRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using core::SjisRepairName;
using core::SjisRepairOutcome;
using namespace coretest;
using testsupport::TempFolder;

// Checks the repair of names in legacy Japanese encodings at three depths: the decision for one
// name, the rename of a real file, and the plan for a table of sample names. Native turns raw
// bytes into the program's text form, in which bytes that are not UTF-8 survive, so a CP932 name
// can be written to disk and found again. Repair runs FileNameChange on one path and gathers the
// result code, log lines and renamed entries for comparison with the expected lines. The sample
// tests set the CP932 and EUC-JP modes against each other on the same name.
std::u16string Native(const std::string& bytes) { return platform::TextFromNative(bytes); }

TEST(SjisRepairName, Outcomes) {
  struct Case {
    const char* name;
    std::u16string path;
    SjisRepairOutcome outcome;
    std::u16string newPath;
  };
  // Just the last part of the path is judged and converted; folders keep their bytes. The second
  // byte of 表 in CP932 is 0x5C, the ASCII backslash, so these rows also show that it is not taken
  // for a separator. A name that needs no repair returns its own path, a refused one an empty
  // path, and a doubtful one its CP932 reading.
  const Case cases[] = {
      {"katakana and extension", Native("/d/\x83\x4A\x83\x5E\x83\x4A\x83\x69.txt"), SjisRepairOutcome::Repaired,
       u"/d/カタカナ.txt"},
      {"the extension is part of the name", Native("/d/a.\x83\x65\x83\x4C\x83\x58\x83\x67"),
       SjisRepairOutcome::Repaired, u"/d/a.テキスト"},
      {"wave dash and circled one", Native("/d/\x81\x60\x87\x40"), SjisRepairOutcome::Repaired, u"/d/～①"},
      // Old half-width names read as EUC-JP kanji too (鏡凝): asked about, not guessed.
      {"half-width katakana", Native("/d/\xB6\xC0\xB6\xC5"), SjisRepairOutcome::MaybeEucJp, u"/d/ｶﾀｶﾅ"},
      {"half-width katakana and a CP932 kanji", Native("/d/\xB6\xC0\x8A\xBF"), SjisRepairOutcome::Repaired, u"/d/ｶﾀ漢"},
      {"a folder in CP932 keeps its bytes", Native("/\x95\x5C/\x95\x5C.csv"), SjisRepairOutcome::Repaired,
       Native("/\x95\x5C/") + u"表.csv"},
      {"UTF-8 kana", u"/d/カタカナ.txt", SjisRepairOutcome::AlreadyUtf8, u"/d/カタカナ.txt"},
      {"ASCII", u"/d/readme.txt", SjisRepairOutcome::AlreadyUtf8, u"/d/readme.txt"},
      {"UTF-8 name in a CP932 folder", Native("/\x95\x5C/") + u"表.csv", SjisRepairOutcome::AlreadyUtf8,
       Native("/\x95\x5C/") + u"表.csv"},
      {"lead byte at the end", Native("/d/abc\x83"), SjisRepairOutcome::NotCp932, u""},
      {"EUC-JP 日本語", Native("/d/\xC6\xFC\xCB\xDC\xB8\xEC.txt"), SjisRepairOutcome::NotCp932, u""},
      {"UTF-8 and CP932 mixed", Native("/d/\xE3\x83\x86\x83\x65"), SjisRepairOutcome::NotCp932, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::SjisRepairResult result = SjisRepairName(c.path);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.newPath, c.newPath);
    if (c.outcome == SjisRepairOutcome::MaybeEucJp) {
      // The second argument settles the doubt in favour of CP932, so the same name is now
      // repaired.
      EXPECT_EQ(SjisRepairName(c.path, true).outcome, SjisRepairOutcome::Repaired);
    }
    if (c.outcome == SjisRepairOutcome::Repaired) {
      // The check is limited to the file name, because the folder part may rightly still hold
      // CP932 bytes.
      EXPECT_FALSE(platform::HoldsStrayBytes(names::FileNamePart(result.newPath)));
    }
  }
}

// Uses a new log and a new list on each call, so the outcome holds the traces of this one rename.
// Lines and entries are copied out because both objects end with the function. The result is 0 for
// a renamed or unchanged name and 1 for a failure.
Outcome Repair(const std::u16string& path, core::ConvMode mode = core::ConvMode::SjisRepair) {
  core::RunLog log;
  core::RenamedList renamed;
  const core::Options options = core::DefaultOptions();
  core::RenameContext context{log, renamed, options};
  Outcome outcome;
  outcome.result = core::FileNameChange(context, path, mode);
  for (int i = 0; i < log.Count(); ++i) outcome.lines.push_back(log.Line(i));
  for (int i = 0; i < renamed.Count(); ++i) outcome.renamed.push_back(renamed.Entry(i));
  return outcome;
}

TEST(SjisRepair, RenamesOnDisk) {
  struct Case {
    const char* name;
    std::string bytes;        // the file's name on disk
    std::u16string repaired;  // its new name; empty: it keeps its name
    // A plain function pointer, so RenamedLines and the lambdas below fit alike; the lambdas
    // convert because they capture nothing.
    Lines (*lines)(const std::u16string& path, const std::u16string& newPath);
  };
  // A name that is already right is logged as unchanged and does not count as a failure.
  const auto same = [](const std::u16string& path, const std::u16string&) { return Lines{FirstLine(path), kSame}; };
  const auto notCp932 = [](const std::u16string& path, const std::u16string&) {
    return FailedLines(path, kFailed, kWhyNotCp932);
  };
  const auto tooLong = [](const std::u16string& path, const std::u16string&) {
    return FailedLines(path, kFailed, kWhyTooLong);
  };
  const Case cases[] = {
      {"CP932", "\x89\xEF\x8B\x63\x8E\x91\x97\xBF\x81\x60\x8D\xC5\x8F\x49\x94\xC5.xlsx", u"会議資料～最終版.xlsx",
       RenamedLines},
      {"CP932 extension", "memo.\x83\x81\x83\x82", u"memo.メモ", RenamedLines},
      {"UTF-8", "\xE4\xBC\x9A\xE8\xAD\xB0.txt", u"", same},
      {"ASCII", "readme.txt", u"", same},
      {"neither", "\xC6\xFC\xCB\xDC\xB8\xEC.txt", u"", notCp932},
      // 100 kanji are 200 bytes in CP932 and 300 in UTF-8, more than a name may hold.
      {"too long in UTF-8",
       [] {
         std::string name;
         // At two bytes each, the old name has 200 bytes and can still be created, so the failure
         // comes from the new name and not from the setup.
         for (int i = 0; i < 100; ++i) name += "\x8A\xBF";
         return name;
       }(),
       u"", tooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::u16string name = platform::TextFromNative(c.bytes);
    folder.Write(name, "content");
    const std::u16string path = folder.TextOf(name);
    const std::u16string newPath = c.repaired.empty() ? path : folder.TextOf(c.repaired);
    const Outcome outcome = Repair(path);
    EXPECT_EQ(outcome.lines, c.lines(path, newPath)) << Shown(outcome.lines);
    const bool renamed = !c.repaired.empty();
    // Comparing the whole folder catches a leftover old name and lost content as well as a wrong
    // new name.
    EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{renamed ? c.repaired : name, "content"}}));
    // Reads as (renamed or same) ? 0 : 1. The ASCII row has no new name but expects the lines of
    // same, giving 0; the "neither" row gives 1.
    EXPECT_EQ(outcome.result, renamed || c.lines == same ? 0 : 1);
  }
}

TEST(SjisRepair, TheUtf8SpellingTakenLeavesBothFiles) {
  TempFolder folder;
  const std::u16string cp932 = platform::TextFromNative("\x83\x4A\x83\x5E\x83\x4A\x83\x69.txt");
  folder.Write(cp932, "the CP932 file");
  // Both names read カタカナ.txt but differ in their bytes, so they can lie side by side in one
  // folder.
  folder.Write(u"カタカナ.txt", "the UTF-8 file");
  const Outcome outcome = Repair(folder.TextOf(cp932));
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.lines, FailedLines(folder.TextOf(cp932), kFailed, kWhyTaken)) << Shown(outcome.lines);
  // A refused rename must not be listed as done.
  EXPECT_TRUE(outcome.renamed.empty());
  EXPECT_EQ(folder.Contents(),
            (std::map<std::u16string, std::string>{{cp932, "the CP932 file"}, {u"カタカナ.txt", "the UTF-8 file"}}));
}

TEST(SjisRepair, AFolderInCp932KeepsItsBytes) {
  TempFolder folder;
  const std::u16string sub = platform::TextFromNative("\x95\x5C");  // 表
  folder.MakeFolder(sub);
  const std::u16string name = platform::TextFromNative("\x95\x5C.csv");
  folder.Write(sub + u"/" + name, "table");
  const Outcome outcome = Repair(folder.TextOf(sub + u"/" + name));
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.renamed, std::vector<std::u16string>{folder.TextOf(sub + u"/表.csv")});
  // Names shows the old folder alone, so it was neither renamed nor joined by a second one spelled
  // in UTF-8.
  EXPECT_EQ(folder.Names(), std::vector<std::u16string>{sub});
  std::ifstream in(folder.NativeOf(sub + u"/表.csv"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "table");
}

}  // namespace

struct SampleName {
  std::string kind;  // "eucjp" or "cp932": the encoding the name was written in
  // The correct reading, which the repaired name must show.
  std::u16string word;
  // The raw name without an extension; the test adds .txt.
  std::string bytes;
};

// Each data line holds the kind, the word in UTF-8 and the name's bytes in hex, separated by two
// tabs. Blank lines and lines starting with # are skipped.
std::vector<SampleName> Sample() {
  std::ifstream in(MORVANE2_REPAIR_NAMES, std::ios::binary);
  // ASSERT needs a function returning void, so this only records the failure; the empty result
  // then stops the caller at its size check.
  EXPECT_TRUE(in) << MORVANE2_REPAIR_NAMES;
  std::vector<SampleName> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    SampleName row{line.substr(0, tab1), platform::TextFromUtf8(line.substr(tab1 + 1, tab2 - tab1 - 1)), {}};
    const std::string hex = line.substr(tab2 + 1);
    // Takes two digits per byte, so "8ABF" becomes 0x8A 0xBF. The bound leaves out a single
    // trailing character, such as the CR that binary mode keeps.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
      row.bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// EUC-JP names are never given a CP932 reading: the ones that have one (half-width katakana where the EUC-JP
// reading has none) are refused as possibly EUC-JP with both readings; genuine CP932 names are still repaired,
// but for old half-width names, which read as EUC-JP kanji too and are asked about (--force repairs them).
TEST(SjisRepair, EucJpNamesAreGuardedAndRepairedByTheirOwnMode) {
  const std::vector<SampleName> sample = Sample();
  // Without a minimum, an empty table would let the loop pass with nothing checked.
  ASSERT_GE(sample.size(), 30u);
  const core::Options options = core::DefaultOptions();
  int guarded = 0;
  for (const SampleName& row : sample) {
    SCOPED_TRACE(platform::Utf8FromText(row.word));
    TempFolder folder;
    const std::u16string name = platform::TextFromNative(row.bytes + ".txt");
    folder.Write(name, "content");
    const std::u16string path = folder.TextOf(name);
    const std::u16string wordPath = folder.TextOf(row.word + u".txt");
    // A half-width word is recognised by ｶ or ﾃ. A half-width row containing neither would be held
    // to the rules for ordinary CP932 names in the last branch.
    const bool halfWidth = row.word.find_first_of(u"ｶﾃ") != std::u16string::npos;

    // Every row gets its own planners, so no plan from an earlier row can influence this one.
    core::RunPlanner sjis(core::ConvMode::SjisRepair, options);
    const core::PlanEntry bySjis = sjis.Plan(path);
    core::RunPlanner eucjp(core::ConvMode::EucJpRepair, options);
    const core::PlanEntry byEucJp = eucjp.Plan(path);
    if (row.kind == "eucjp") {
      // Under the CP932 mode an EUC-JP name may be ambiguous or have no reading at all, but it
      // must not be renamed.
      EXPECT_NE(bySjis.outcome, core::PlanOutcome::Rename);
      if (bySjis.outcome == core::PlanOutcome::Ambiguous) {
        ++guarded;
        // An ambiguous entry carries both readings: newPath the CP932 one, otherPath the EUC-JP
        // one.
        EXPECT_EQ(bySjis.otherPath, wordPath);
        const std::u16string reason = core::PlanReason(bySjis);
        EXPECT_NE(reason.find(u"may be EUC-JP: as CP932 \"" + names::FileNamePart(bySjis.newPath) +
                              u"\", as EUC-JP \"" + row.word + u".txt\""),
                  std::u16string::npos);
      } else {
        EXPECT_EQ(bySjis.outcome, core::PlanOutcome::NoName);
      }
      EXPECT_EQ(byEucJp.outcome, core::PlanOutcome::Rename);
      EXPECT_EQ(byEucJp.newPath, wordPath);
    } else if (halfWidth) {
      EXPECT_EQ(bySjis.outcome, core::PlanOutcome::Ambiguous);
      EXPECT_EQ(bySjis.newPath, wordPath);
      core::RunPlanner forced(core::ConvMode::SjisRepair, options);
      // Force is set before planning, and turns the same ambiguous name into a rename.
      forced.SetForce(true);
      EXPECT_EQ(forced.Plan(path).outcome, core::PlanOutcome::Rename);
    } else {
      EXPECT_EQ(bySjis.outcome, core::PlanOutcome::Rename);
      EXPECT_EQ(bySjis.newPath, wordPath);
      // The other direction: bytes of ordinary CP932 names must not pass as EUC-JP.
      EXPECT_EQ(byEucJp.outcome, core::PlanOutcome::NoName);
      EXPECT_EQ(core::PlanReason(byEucJp), u"the name is neither UTF-8 nor EUC-JP");
    }
  }
  // Makes sure the ambiguous branch above really ran; otherwise its checks could drop out
  // unnoticed.
  EXPECT_GE(guarded, 10);
}

// The EUC-JP repair on disk: renamed, logged, and a name of neither encoding refused.
TEST(SjisRepair, TheEucJpRepairRenamesOnDisk) {
  TempFolder folder;
  const std::u16string euc = platform::TextFromNative("\xBB\xD9\xB1\xE7\xB2\xC4\xC7\xBD.txt");  // 支援可能
  // EUC-JP writes its two-byte characters with bytes from 0xA1 to 0xFE, so 0x83 and 0x4A cannot
  // form one.
  const std::u16string neither = platform::TextFromNative("\x83\x4A\x83\x5E.txt");              // カタ in CP932
  folder.Write(euc, "euc");
  folder.Write(neither, "cp932");
  const Outcome renamed = Repair(folder.TextOf(euc), core::ConvMode::EucJpRepair);
  EXPECT_EQ(renamed.result, 0);
  EXPECT_EQ(renamed.lines, RenamedLines(folder.TextOf(euc), folder.TextOf(u"支援可能.txt")));
  EXPECT_EQ(Repair(folder.TextOf(neither), core::ConvMode::EucJpRepair).result, 1);
  // The refused file keeps both its bytes as a name and its content.
  EXPECT_EQ(folder.Contents(), (std::map<std::u16string, std::string>{{u"支援可能.txt", "euc"}, {neither, "cp932"}}));
}
