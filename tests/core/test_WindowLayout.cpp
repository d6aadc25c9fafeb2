// SPDX-License-Identifier: GPL-3.0-or-later
// The layout arithmetic in twips: rounding, tiling, the cancel button, the bounds and the font size.
#include "core/WindowLayout.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value, expected;
  };
  // Negative halves follow the same rule: -1.5 goes to -2, and -0.5 to zero. The comparison takes
  // -0.0 and 0 as equal, so the sign of that zero is left open.
  const Case cases[] = {{450.5, 450}, {451.5, 452}, {0.5, 0},   {1.5, 2},   {2.5, 2},   {-0.5, 0}, {-1.5, -2},
                        {10.5, 10},   {11.5, 12},   {10.4, 10}, {10.6, 11}, {200, 200}, {-2.7, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(core::RoundHalfEven(c.value), c.expected);
  }
}

TEST(TilePanes, AClientOf901By600) {
  // 901 / 2 = 450.5 rounds to 450, so the two columns cover 900 twips and one stays free at the
  // right. The left column holds three panes of 600 / 3 = 200; in the right one the status pane
  // takes two of these thirds and the output pane the last.
  const core::PaneTiling t = core::TilePanes(901, 600);
  EXPECT_EQ(t.inDir, (core::TwipsRect{0, 0, 450, 200}));
  EXPECT_EQ(t.inFile, (core::TwipsRect{0, 200, 450, 200}));
  EXPECT_EQ(t.file, (core::TwipsRect{0, 400, 450, 200}));
  EXPECT_EQ(t.status, (core::TwipsRect{450, 0, 450, 400}));
  EXPECT_EQ(t.outFile, (core::TwipsRect{450, 400, 450, 200}));
}

TEST(TilePanes, ThirdsAndHalvesRoundHalfToEven) {
  struct Case {
    double width, height;
    int w, h;
  };
  // 7.5 -> 8 and 4.5 -> 4 (from 13.5 / 3); 1000 / 3 = 333.33 -> 333.
  const Case cases[] = {{15, 13.5, 8, 4}, {9, 1000, 4, 333}, {0, 0, 0, 0}, {11, 1001, 6, 334}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const core::PaneTiling t = core::TilePanes(c.width, c.height);
    EXPECT_EQ(t.inDir.width, c.w);
    EXPECT_EQ(t.inDir.height, c.h);
    // The right column starts at the rounded width of the left one, so rounding opens no gap and
    // no overlap between them.
    EXPECT_EQ(t.status.left, c.w);
    // Two thirds are twice the rounded third, not rounded by themselves: for a height of 1001 that
    // is 2 * 334 = 668, where 667.33 would give 667 and miss the top of the output pane.
    EXPECT_EQ(t.status.height, 2 * c.h);
    EXPECT_EQ(t.outFile.top, 2 * c.h);
  }
}

TEST(TilePanes, AFrameBeyondSixteenBitsStillTiles) {
  // 70000 / 2 = 35000 does not fit 16 bits; the panes must still follow the frame.
  const core::PaneTiling t = core::TilePanes(70000, 120000);
  EXPECT_EQ(t.status, (core::TwipsRect{35000, 0, 35000, 80000}));
}

TEST(CancelButtonLeft, MovesOnlyWhileTheLeftEdgeIsPositive) {
  struct Case {
    double clientWidth;
    std::optional<int> left;
  };
  // The left edge is the client width less the button's 1335 and a margin of 60: 8000 - 1395 =
  // 6605. A width of 1395 gives 0, which is not positive, so no position comes back. The test
  // comes before the rounding: 1395.6 leaves 0.6, which passes and becomes 1.
  const Case cases[] = {{1395, std::nullopt}, {1396, 1}, {1000, std::nullopt}, {8000, 6605}, {1395.6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clientWidth);
    EXPECT_EQ(core::CancelButtonLeft(c.clientWidth, 1335), c.left);
  }
}

TEST(Bounds, LeftAndTopOutsideTheScreenBecome1000) {
  const double screen = 19200;
  struct Case {
    double value, expected;
  };
  // Both ends of the range are allowed, 0 as well as the screen size itself. The value is compared
  // unrounded, so -0.5 already counts as outside.
  const Case cases[] = {{-1, 1000}, {0, 0}, {screen, screen}, {screen + 1, 1000}, {5000, 5000}, {-0.5, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(core::BoundLeftTop(c.value, screen), c.expected);
  }
}

TEST(Bounds, TheMainWindowsLowerLimits) {
  // A width below the limit becomes 8000 and not the limit: 1999 gives 8000, while 2000 stays.
  EXPECT_EQ(core::BoundMainWidth(1999), 8000);
  EXPECT_EQ(core::BoundMainWidth(2000), 2000);
  EXPECT_EQ(core::BoundMainWidth(-5), 8000);
  EXPECT_EQ(core::BoundMainHeight(499), 8000);
  EXPECT_EQ(core::BoundMainHeight(500), 500);
  // A value within bounds comes back unrounded.
  EXPECT_EQ(core::BoundMainHeight(12345.5), 12345.5);
}

// A window saved on a larger screen, or at another scale, comes back inside the screen it falls on.
TEST(FitIntoArea, ShrinksThenMovesIntoTheAvailableArea) {
  using core::PixelRect;
  const PixelRect area{0, 30, 1600, 970};  // a 1600 x 1000 screen below a 30-pixel panel
  const struct {
    const char* name;
    PixelRect window, fitted;
  } cases[] = {
      {"fits: stays", {100, 100, 800, 600}, {100, 100, 800, 600}},
      {"twice the size at scale 2", {133, 133, 2800, 1840}, {0, 30, 1600, 970}},
      {"too wide only", {200, 100, 2000, 500}, {0, 100, 1600, 500}},
      {"beyond the right and bottom edges", {1200, 800, 800, 400}, {800, 600, 800, 400}},
      {"under the panel", {50, 0, 400, 300}, {50, 30, 400, 300}},
      {"left of the screen", {-300, 100, 400, 300}, {0, 100, 400, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For the window at 1200, 800: its right edge 2000 passes 1600, so left becomes 1600 - 800 =
    // 800; its bottom 1200 passes 30 + 970 = 1000, so top becomes 600. Shrinking has to come
    // first, as a window larger than the area has no position that fits.
    EXPECT_EQ(core::FitIntoArea(c.window, area), c.fitted);
  }
  // A second screen to the right has its own origin.
  EXPECT_EQ(core::FitIntoArea({1700, 0, 3000, 400}, {1600, 0, 1280, 1024}), (PixelRect{1600, 0, 1280, 400}));
}

TEST(PaneFill, TheRunLogPanesFigures) {
  struct Case {
    double width, height, reserved;
    bool move;
    int list;
    std::optional<int> listHeight;
  };
  // The list keeps 60 twips free on each side, so its width is the pane's less 120, and its height
  // is less 120 and the reserved part: 2325 - 435 - 120 = 1770. Width and height are judged apart:
  // a height that comes to 0, as in 555 - 435 - 120, is left unset while the list still moves.
  const Case cases[] = {
      {2400, 2160, 0, true, 2280, 2040},       // the run log pane
      {2610, 2100, 0, true, 2490, 1980},       // the renamed-files pane
      {2445, 2325, 435, true, 2325, 1770},     // the target list with its button row (375 + 60)
      {120, 2160, 0, false, 0, std::nullopt},  // too narrow: nothing moves
      {121, 2160, 0, true, 1, 2040},
      {2400, 120, 0, true, 2280, std::nullopt},  // too low: the height stays
      {2400, 555, 435, true, 2280, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " reserving " << c.reserved);
    const core::FillLayout layout = core::PaneFill(c.width, c.height, c.reserved);
    EXPECT_EQ(layout.move, c.move);
    // Without a move the other fields carry no promise, so they are not compared.
    if (!c.move) continue;
    EXPECT_EQ(layout.left, 60);
    EXPECT_EQ(layout.top, 60);
    EXPECT_EQ(layout.width, c.list);
    EXPECT_EQ(layout.height, c.listHeight);
  }
}

TEST(FontChoice, WhatCountsAsAChange) {
  struct Case {
    const char* name;
    core::FontChoice choice;
    bool differs;
  };
  const std::u16string stored = u"ＭＳ 明朝";
  // The size is compared as chosen, before rounding: 10.5 would be stored as 10, yet it counts as
  // a change against 10. Names are compared exactly, full-width letter case included.
  const Case cases[] = {
      {"same", {stored, 10, false, false}, false},
      {"10.5 against 10", {stored, 10.5, false, false}, true},
      {"other name", {u"IPAGothic", 10, false, false}, true},
      {"name differing in case", {u"ｍｓ 明朝", 10, false, false}, true},
      {"bold", {stored, 10, true, false}, true},
      {"italic", {stored, 10, false, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(core::FontChoiceDiffers(c.choice, stored, 10, false, false), c.differs);
  }
}

TEST(FontChoice, TheStoredSizeIsRoundedHalfToEven) {
  EXPECT_EQ(core::FontSizeFromChoice(10.5), 10);
  EXPECT_EQ(core::FontSizeFromChoice(11.5), 12);
  EXPECT_EQ(core::FontSizeFromChoice(9.75), 10);
  // 0.2 would round to 0, so the result is raised to 1; at the other end 1e9 is held at 32767, the
  // largest 16-bit signed value.
  EXPECT_EQ(core::FontSizeFromChoice(0.2), 1);
  EXPECT_EQ(core::FontSizeFromChoice(1e9), 32767);
}

}  // namespace
