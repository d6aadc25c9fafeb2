// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicate check of morvane2-cli: every identity told apart exactly, across growth and past 255 volumes.
#include "app/cli/CompactSet.h"
#include "app/cli/FileIdSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

namespace {

TEST(FileIdSet, TellsEveryFileApartAndKnowsEachOnceMore) {
  cli::FileIdSet set;
  std::set<std::pair<std::uint64_t, std::uint64_t>> reference;
  // Volumes 0 to 299 (the last 45 beyond the index), file numbers dense, sparse and at the extremes.
  std::uint64_t seed = 1;
  for (int i = 0; i < 60000; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint64_t volume = (seed >> 33) % 300;
    const std::uint64_t file = i % 3 == 0 ? seed : i % 3 == 1 ? static_cast<std::uint64_t>(i) : ~0ULL - i % 7;
    const bool added = set.Insert({volume, file});
    EXPECT_EQ(added, reference.insert({volume, file}).second) << volume << " " << file;
  }
  for (const auto& [volume, file] : reference) {
    ASSERT_TRUE(set.Contains({volume, file})) << volume << " " << file;
    ASSERT_FALSE(set.Insert({volume, file})) << volume << " " << file;
  }
  EXPECT_FALSE(set.Contains({7, 123456789}));
  EXPECT_FALSE(set.Contains({299, 2}));   // a volume beyond the index, a file it does not hold
  EXPECT_FALSE(set.Contains({1000, 3}));  // a volume never met
  EXPECT_TRUE(set.Insert({0, 0}) == (reference.count({0, 0}) == 0));
  EXPECT_FALSE(set.Insert({0, 0}));
}

TEST(CompactSet, TheKeyThatMarksAFreeSlotIsAKeyToo) {
  cli::CompactSet<std::uint64_t, std::hash<std::uint64_t>> set(0);
  EXPECT_FALSE(set.Contains(0));
  EXPECT_TRUE(set.Insert(0));
  EXPECT_FALSE(set.Insert(0));
  EXPECT_TRUE(set.Contains(0));
  for (std::uint64_t k = 1; k <= 1000; ++k) EXPECT_TRUE(set.Insert(k * 64));  // all in one home slot at first
  for (std::uint64_t k = 1; k <= 1000; ++k) EXPECT_TRUE(set.Contains(k * 64));
  EXPECT_FALSE(set.Contains(65));
}

}  // namespace
