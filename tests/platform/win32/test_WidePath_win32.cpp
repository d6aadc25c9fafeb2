// SPDX-License-Identifier: GPL-3.0-or-later
// The \\?\ form the Windows layer gives every path, and the user's form it gives back. Wine sets no MAX_PATH
// limit of its own, so the long-path tests pass there either way; this table shows the form itself.
#include "platform/win32/WidePath.h"

#include <gtest/gtest.h>

namespace {

using platform::win32::ExtendedPath;
using platform::win32::UserPath;

// Windows does not normalise a path that starts with \\?\, so dots, forward slashes, doubled
// separators and trailing dots or blanks have to be resolved before the prefix is added.
TEST(Win32WidePath, ExtendedFormOfEveryKindOfPath) {
  // For a network path the two leading backslashes give way to \\?\UNC\. The path with a NUL is
  // built with its length of 6 and must come back empty, not shortened to C:\A.
  const struct {
    const char* label;
    std::u16string path;
    std::wstring extended;
  } cases[] = {
      {"drive path", u"C:\\A\\b.txt", L"\\\\?\\C:\\A\\b.txt"},
      {"drive root", u"C:\\", L"\\\\?\\C:\\"},
      {"Japanese", u"C:\\変更\\ﾌｧｲﾙ.txt", L"\\\\?\\C:\\変更\\ﾌｧｲﾙ.txt"},
      {"dots and doubled separators resolved first", u"C:\\A\\.\\B\\..\\\\c.txt", L"\\\\?\\C:\\A\\c.txt"},
      {"forward slashes", u"C:/A/b.txt", L"\\\\?\\C:\\A\\b.txt"},
      {"trailing dot and blank dropped as Windows does", u"C:\\A\\name. ", L"\\\\?\\C:\\A\\name"},
      {"network path", u"\\\\server\\share\\x.txt", L"\\\\?\\UNC\\server\\share\\x.txt"},
      {"already extended", u"\\\\?\\C:\\A\\b.txt", L"\\\\?\\C:\\A\\b.txt"},
      {"wildcards kept", u"C:\\A\\*.txt", L"\\\\?\\C:\\A\\*.txt"},
      {"device name stays a device", u"C:\\A\\CON", L"\\\\.\\CON"},
      {"empty", u"", L""},
      {"NUL inside, which the system would cut", std::u16string(u"C:\\A\0B", 6), L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ExtendedPath(c.path), c.extended);
  }
}

TEST(Win32WidePath, LongPathsKeepEveryCharacter) {
  // Each round adds 12 units to the first 3, so the path reaches 1011 units after 84 rounds and
  // 1019 with the file's name, far above the 260 of MAX_PATH. Each single name stays short.
  std::u16string path = u"C:\\";
  while (path.size() < 1000) path += u"フォルダ folder\\";
  path += u"file.txt";
  EXPECT_EQ(ExtendedPath(path), L"\\\\?\\" + std::wstring(path.begin(), path.end()));
}

// The prefix goes only where a drive or UNC path follows. Without it Volume{1234}\x would be a
// relative path, so a volume name keeps its prefix. Short names such as LONGFI~1.TXT are not
// expanded.
TEST(Win32WidePath, UserFormHasNoPrefix) {
  const struct {
    const char* label;
    std::wstring path;
    std::u16string user;
  } cases[] = {
      {"drive path", L"\\\\?\\C:\\A\\LONGFI~1.TXT", u"C:\\A\\LONGFI~1.TXT"},
      {"drive root", L"\\\\?\\C:\\", u"C:\\"},
      {"network path", L"\\\\?\\UNC\\server\\share\\x", u"\\\\server\\share\\x"},
      {"plain path unchanged", L"C:\\A\\b", u"C:\\A\\b"},
      {"volume name is not a drive path", L"\\\\?\\Volume{1234}\\x", u"\\\\?\\Volume{1234}\\x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(UserPath(c.path), c.user);
  }
}

}  // namespace
