// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the hand-over message: its bytes are fixed (both systems and every build read them), paths come back
// exactly, and what is not our message is refused.
#include "platform/HandOverMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HandOverMessage, TheBytesAreLittleEndianUtf16EachPathEnded) {
  const std::string message = platform::HandOverMessage({u"a", u"日"});
  EXPECT_EQ(message, std::string("MV2H\x08\x00\x00\x00"
                                 "a\x00\x00\x00\xe5\x65\x00\x00",
                                 16));
}

TEST(HandOverMessage, PathsComeBackExactly) {
  const std::vector<std::u16string> paths = {u"C:\\データ\\a b.txt", u"/home/user/\U0001F600.txt", u"x"};
  const std::string message = platform::HandOverMessage(paths);
  const auto size = platform::HandOverBodySize(message.substr(0, platform::kHandOverHeaderSize));
  ASSERT_TRUE(size);
  ASSERT_EQ(*size, message.size() - platform::kHandOverHeaderSize);
  std::vector<std::u16string> read;
  ASSERT_TRUE(platform::HandOverBodyPaths(message.substr(platform::kHandOverHeaderSize), read));
  EXPECT_EQ(read, paths);
}

TEST(HandOverMessage, WhatIsNotOursIsRefused) {
  EXPECT_FALSE(platform::HandOverBodySize("GET / HT"));
  EXPECT_FALSE(platform::HandOverBodySize("MV2H"));
  EXPECT_FALSE(platform::HandOverBodySize(std::string("MV2H\x01\x00\x00\x10", 8)));  // more than the most
  const struct {
    const char* name;
    std::string body;
  } refused[] = {
      {"odd byte count", std::string("a\x00\x00", 3)},
      {"last path not ended", std::string("a\x00", 2)},
      {"empty path", std::string("\x00\x00", 2)},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    std::vector<std::u16string> paths;
    EXPECT_FALSE(platform::HandOverBodyPaths(row.body, paths));
  }
}

}  // namespace
