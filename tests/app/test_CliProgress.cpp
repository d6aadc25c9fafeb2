// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the CLI's progress count on standard error.
#include "app/cli/CliProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli::CliProgress;

TEST(CliProgress, IsWantedOnlyWhereTheLogIsUnseenAndAPersonWatchesStandardError) {
  EXPECT_TRUE(CliProgress::Wanted(false, true));
  EXPECT_FALSE(CliProgress::Wanted(true, true));    // the log lines themselves show the run going on
  EXPECT_FALSE(CliProgress::Wanted(false, false));  // a script: quiet
  EXPECT_FALSE(CliProgress::Wanted(true, false));
}

TEST(CliProgress, CountsInPlaceAndClearsItsLineAtTheEnd) {
  std::vector<std::u16string> written;
  {
    CliProgress progress(true, 3, [&](const std::u16string& text) { written.push_back(text); });
    progress.Step();
    progress.Step();
    progress.Step();
    progress.Finish();
  }
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[0], u"\r1/3");
  EXPECT_EQ(written[2], u"\r3/3");
  EXPECT_EQ(written[3], u"\r    \r");  // blanks as wide as the last line drawn, then back to the start
}

TEST(CliProgress, WithoutATotalShowsTheCountAlone) { EXPECT_EQ(CliProgress::LineText(12, 0), u"\r12"); }

TEST(CliProgress, DisabledWritesNothing) {
  std::vector<std::u16string> written;
  CliProgress progress(false, 5, [&](const std::u16string& text) { written.push_back(text); });
  for (int i = 0; i < 5; ++i) progress.Step();
  progress.Finish();
  EXPECT_TRUE(written.empty());
}

TEST(CliProgress, ALongRunRedrawsNowAndThenAndAlwaysShowsTheLastFile) {
  std::vector<std::u16string> written;
  CliProgress progress(true, 1000, [&](const std::u16string& text) { written.push_back(text); });
  for (int i = 0; i < 1000; ++i) progress.Step();
  EXPECT_LT(written.size(), 100u);
  EXPECT_EQ(written.back(), u"\r1000/1000");
}

}  // namespace
