// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the drive a path lies on: mount points on POSIX (the longest wins, whole folders only), drive letters.
#include "names/DriveOfPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using names::PathStyle;

// One row of the table: the path to look up and the root expected for it, where an empty drive
// means that none was found.
struct DriveCase {
  const char* label;
  PathStyle style;
  std::u16string path;
  std::u16string drive;
};

class DriveOfPathTable : public testing::TestWithParam<DriveCase> {};

// Runs once for each row, with a list of roots that depends on the row's path style.
TEST_P(DriveOfPathTable, FindsTheDrive) {
  const DriveCase& c = GetParam();
  // The "/" comes first and is a prefix of every absolute path, so taking the first match would be
  // wrong. The root expected for "/media/usb/inner/a" is even last, after the shorter
  // "/media/usb".
  const std::vector<std::u16string> roots =
      c.style == PathStyle::Posix
          ? std::vector<std::u16string>{u"/", u"/media/usb", u"/media/usb2", u"/media/usb/inner"}
          : std::vector<std::u16string>{u"C:\\", u"d:\\"};
  // The result is spelt as in the list: "D:\data" gives "d:\".
  EXPECT_EQ(names::DriveOfPath(c.path, roots, c.style), c.drive);
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, DriveOfPathTable,
    testing::Values(DriveCase{"OnTheRootVolume", PathStyle::Posix, u"/home/user", u"/"},
                    DriveCase{"TheRootItself", PathStyle::Posix, u"/", u"/"},
                    DriveCase{"InsideAMount", PathStyle::Posix, u"/media/usb/photos", u"/media/usb"},
                    DriveCase{"TheMountPointItself", PathStyle::Posix, u"/media/usb", u"/media/usb"},
                    DriveCase{"TheLongerMountWins", PathStyle::Posix, u"/media/usb2/x", u"/media/usb2"},
                    DriveCase{"ANameThatOnlyStartsLikeAMount", PathStyle::Posix, u"/media/usbx", u"/"},
                    DriveCase{"ANestedMount", PathStyle::Posix, u"/media/usb/inner/a", u"/media/usb/inner"},
                    DriveCase{"Relative", PathStyle::Posix, u"media/usb", u""},
                    DriveCase{"DriveLetter", PathStyle::Windows, u"C:\\Windows", u"C:\\"},
                    DriveCase{"DriveLetterInOtherCase", PathStyle::Windows, u"D:\\data", u"d:\\"},
                    DriveCase{"DriveNotInTheList", PathStyle::Windows, u"E:\\", u""},
                    DriveCase{"NoDriveLetter", PathStyle::Windows, u"\\\\server\\share", u""}),
    [](const testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.label); });

}  // namespace
