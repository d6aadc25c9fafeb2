// SPDX-License-Identifier: GPL-3.0-or-later
// The volumes on Windows: the drive letters in use, as "C:\".
#include "platform/Volumes.h"
#include "platform/win32/WidePath.h"

#include <windows.h>

namespace platform {

std::vector<Volume> MachineVolumes() {
  std::vector<Volume> volumes;
  const std::wstring drives =
      win32::GrowingBuffer([](wchar_t* buffer, unsigned long size) { return ::GetLogicalDriveStringsW(size, buffer); });
  // "C:\", NUL, "D:\", NUL, ...
  for (std::size_t start = 0; start < drives.size();) {
    const std::size_t end = drives.find(L'\0', start);
    const std::wstring root = drives.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (!root.empty()) volumes.push_back({win32::TextFromWide(root), {}});
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return volumes;
}

}  // namespace platform
