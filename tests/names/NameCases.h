// SPDX-License-Identifier: GPL-3.0-or-later
// What the table tests of names/ share: the two path styles and the test name of a row.
#pragma once

#include "names/PathStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace namestest {

using names::PathStyle;
inline constexpr PathStyle Win = PathStyle::Windows;
inline constexpr PathStyle Posix = PathStyle::Posix;

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace namestest
