// The Shift_JIS repair's new names: CP932 names in UTF-8, UTF-8 names left alone, bytes of neither refused.
#include "core/SjisRepair.h"

#include "names/basAll.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::SjisRepairName;
using core::SjisRepairOutcome;

std::u16string Native(const std::string& bytes) { return platform::TextFromNative(bytes); }

TEST(SjisRepairName, Outcomes) {
  struct Case {
    const char* name;
    std::u16string path;
    SjisRepairOutcome outcome;
    std::u16string newPath;
  };
  const Case cases[] = {
      {"katakana and extension", Native("/d/\x83\x4A\x83\x5E\x83\x4A\x83\x69.txt"), SjisRepairOutcome::Repaired,
       u"/d/カタカナ.txt"},
      {"the extension is part of the name", Native("/d/a.\x83\x65\x83\x4C\x83\x58\x83\x67"),
       SjisRepairOutcome::Repaired, u"/d/a.テキスト"},
      {"wave dash and circled one", Native("/d/\x81\x60\x87\x40"), SjisRepairOutcome::Repaired, u"/d/～①"},
      {"half-width katakana", Native("/d/\xB6\xC0\xB6\xC5"), SjisRepairOutcome::Repaired, u"/d/ｶﾀｶﾅ"},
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
    if (c.outcome == SjisRepairOutcome::Repaired) {
      EXPECT_FALSE(platform::HoldsStrayBytes(names::FileNamePart(result.newPath)));
    }
  }
}

}  // namespace
