// SPDX-License-Identifier: GPL-3.0-or-later
// 文字化け修復 on real files: double-encoded names mended, names without an exact round trip and names that read
// as Japanese as they stand refused (the latter mended with force), genuine names left as they are.
#include "core/MojibakeRepair.h"

#include "core/ConvMode.h"
#include "core/RenamePlan.h"
#include "tests/core/RenameRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace coretest;
using core::PlanOutcome;
using testsupport::TempFolder;

// The double-encoded names were made with Python: name.encode('utf-8').decode('cp932'), not with our converter.
struct Case {
  const char* name;
  std::u16string onDisk;
  PlanOutcome outcome;
  std::u16string mended;  // the new name where one is planned (also a refused one's mended reading)
};

const Case kCases[] = {
    {"kana (こじんえんぎ)", u"\u7E3A\u8599\u00A7\u7E67\u8599\u2234\u7E67\u8599\u2103", PlanOutcome::Rename,
     u"こじんえんぎ"},
    {"kanji between ASCII", u"2024_\u96B4\uFF70\u83A0\u77E9\u9E78.txt", PlanOutcome::Rename, u"2024_議事録.txt"},
    {"a blank and brackets", u"\u8700\u548F\u6084 (1).jpg", PlanOutcome::Rename, u"写真 (1).jpg"},
    {"half-width katakana in the garble", u"\u7E67\uFF7D\u7E5D\u8F14\u30E8", PlanOutcome::Rename, u"ソフト"},
    {"user-defined character in the garble", u"\u7AED\uF8F0\u9021\uFF6A", PlanOutcome::Rename, u"①番"},
    // 厚釜: 87 9C reads as ∪, which CP932 writes back as 81 BE: the round trip is not exact.
    {"NEC duplicate breaks the round trip", u"\u8734\u5910\u222A", PlanOutcome::NoName, u""},
    // ぁ` read by a JIS table (〜, U+301C) where CP932 reads ～ (U+FF5E): CP932 has no code of its own for 〜.
    {"another table's wave dash", u"\u7E3A\u301C", PlanOutcome::Unchanged, u"\u7E3A\u301C"},
    // 蝸角's CP932 bytes are UTF-8 too, for 嗊p, which CP932 cannot write: the name as it stands is the real one.
    {"a genuine name whose bytes are UTF-8", u"蝸角", PlanOutcome::Ambiguous, u"\u55CAp"},
    {"a genuine name", u"議事録.txt", PlanOutcome::Unchanged, u"議事録.txt"},
    {"ASCII", u"readme.txt", PlanOutcome::Unchanged, u"readme.txt"},
    {"characters CP932 lacks", u"caf\u00E9 \U0001F600", PlanOutcome::Unchanged, u"caf\u00E9 \U0001F600"},
};

TEST(MojibakeRepair, PlansEachKindOfName) {
  const core::Options options = core::DefaultOptions();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write(c.onDisk, "content");
    core::RunPlanner planner(core::ConvMode::MojibakeRepair, options);
    const core::PlanEntry entry = planner.Plan(folder.TextOf(c.onDisk));
    EXPECT_EQ(entry.outcome, c.outcome) << platform::Utf8FromText(core::PlanReason(entry));
    if (!c.mended.empty()) {
      EXPECT_EQ(entry.newPath, folder.TextOf(c.mended));
    }
    if (c.outcome == PlanOutcome::NoName) {
      EXPECT_EQ(core::PlanReason(entry),
                u"its characters read back as CP932 give another name (no exact round trip), not mended");
    }
    if (c.outcome == PlanOutcome::Ambiguous) {
      EXPECT_EQ(entry.otherPath, folder.TextOf(c.onDisk));
      EXPECT_EQ(core::PlanReason(entry), u"reads as Japanese as it stands; mended it would be \"" + c.mended +
                                             u"\", which is no CP932 text (--force mends it)");
      core::RunPlanner forced(core::ConvMode::MojibakeRepair, options);
      forced.SetForce(true);
      EXPECT_EQ(forced.Plan(folder.TextOf(c.onDisk)).outcome, PlanOutcome::Rename);
    }
  }
}

TEST(MojibakeRepair, RenamesOnDiskAndLeavesTheRest) {
  TempFolder folder;
  std::map<std::u16string, std::string> expected;
  for (const Case& c : kCases) {
    const std::string content = "content of " + std::string(c.name);
    folder.Write(c.onDisk, content);
    expected[c.outcome == PlanOutcome::Rename ? c.mended : c.onDisk] = content;
  }
  core::RunLog log;
  core::RenamedList renamed;
  const core::Options options = core::DefaultOptions();
  core::RenameContext context{log, renamed, options};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::int16_t result = core::FileNameChange(context, folder.TextOf(c.onDisk), core::ConvMode::MojibakeRepair);
    const bool kept = c.outcome == PlanOutcome::Rename || c.outcome == PlanOutcome::Unchanged;
    EXPECT_EQ(result, kept ? 0 : 1);
  }
  EXPECT_EQ(folder.Contents(), expected);
}

}  // namespace
