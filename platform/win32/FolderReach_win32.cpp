// SPDX-License-Identifier: GPL-3.0-or-later
// How a folder is reached, on Windows: every component's reparse tag, the opened folder's final path, the drive.
#include "platform/FolderReach.h"

#include "platform/win32/WidePath.h"

#include <windows.h>
#include <winnetwk.h>

namespace platform {

namespace {

using win32::ExtendedPath;
using win32::GrowingBuffer;

const std::wstring kExtended = L"\\\\?\\";
const std::wstring kExtendedUnc = L"\\\\?\\UNC\\";

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// A path in the \\?\ form is taken apart into the part that names the volume ("\\?\C:" or "\\?\UNC\server\share")
// and the rest, which starts with a separator or is empty; nothing for any other form (a device, a volume GUID).
struct Split {
  std::wstring volume;
  std::wstring rest;
};

std::optional<Split> SplitVolume(const std::wstring& path) {
  if (StartsWith(path, kExtendedUnc)) {
    const std::size_t server = path.find(L'\\', kExtendedUnc.size());
    if (server == std::wstring::npos || server == kExtendedUnc.size()) return std::nullopt;
    const std::size_t share = path.find(L'\\', server + 1);
    if (share == server + 1) return std::nullopt;
    if (share == std::wstring::npos) return Split{path, {}};
    return Split{path.substr(0, share), path.substr(share)};
  }
  const std::size_t drive = kExtended.size();
  if (!StartsWith(path, kExtended) || path.size() < drive + 2 || !IsLetter(path[drive]) || path[drive + 1] != L':')
    return std::nullopt;
  if (path.size() > drive + 2 && path[drive + 2] != L'\\') return std::nullopt;
  return Split{path.substr(0, drive + 2), path.substr(drive + 2)};
}

// The volume part a drive letter stands for, where the letter is a SUBST of a folder or a mapped network drive:
// the final path of a folder on it names that instead. The letter itself where it is a volume's own.
std::optional<std::wstring> DriveTarget(const std::wstring& volume) {
  if (!StartsWith(volume, kExtended) || StartsWith(volume, kExtendedUnc)) return volume;
  const std::wstring letter = volume.substr(kExtended.size(), 2);
  const std::wstring root = letter + L"\\";
  if (GetDriveTypeW(root.c_str()) == DRIVE_REMOTE) {
    wchar_t remote[1024];
    DWORD size = static_cast<DWORD>(std::size(remote));
    if (WNetGetConnectionW(letter.c_str(), remote, &size) != NO_ERROR) return std::nullopt;
    const std::wstring unc = remote;
    if (!StartsWith(unc, L"\\\\") || StartsWith(unc, kExtended)) return std::nullopt;
    return kExtendedUnc + unc.substr(2);
  }
  // QueryDosDeviceW gives "\??\C:\Folder" for a SUBST, a device name ("\Device\HarddiskVolume3") otherwise.
  const std::wstring device =
      GrowingBuffer([&](wchar_t* buffer, DWORD size) { return QueryDosDeviceW(letter.c_str(), buffer, size); });
  const std::wstring substituted = L"\\??\\";
  if (!StartsWith(device, substituted)) return volume;
  std::wstring target = kExtended + (device.c_str() + substituted.size());
  while (!target.empty() && target.back() == L'\\') target.pop_back();
  return target;
}

// A reparse point that stands for another path (a symbolic link, a junction, a volume's mount point) leads the
// path elsewhere; others (a cloud file's placeholder, a deduplicated file) keep the folder where it is.
std::optional<bool> LeadsElsewhere(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(find);
  return IsReparseTagNameSurrogate(data.dwReserved0) != 0;
}

// The final path of an opened folder is the path it was opened at: no link led elsewhere on the way.
bool ReachedAsGiven(const std::wstring& final, const Split& given) {
  const std::optional<std::wstring> volume = DriveTarget(given.volume);
  if (!volume) return false;
  std::wstring expected = *volume + given.rest;
  std::wstring reached = final;
  // Separators at the end are no part of either: a root has one, other folders may.
  while (!expected.empty() && expected.back() == L'\\') expected.pop_back();
  while (!reached.empty() && reached.back() == L'\\') reached.pop_back();
  return !reached.empty() && EqualIgnoringCase(reached, expected);
}

}  // namespace

std::optional<FileId> FolderWithoutLinks(const std::u16string& folder) {
  const std::wstring path = ExtendedPath(folder);
  const std::optional<Split> split = SplitVolume(path);
  if (!split) return std::nullopt;
  // Each component from the volume's root on, the folder's own last.
  const std::wstring& rest = split->rest;
  for (std::size_t end = 2; end <= rest.size(); ++end) {
    if (end < rest.size() && rest[end] != L'\\') continue;
    const std::optional<bool> elsewhere = LeadsElsewhere(split->volume + rest.substr(0, end));
    if (!elsewhere || *elsewhere) return std::nullopt;
  }
  // The folder itself, not what a link put there since would lead to; its final path is the path given, unless a
  // link was put on the way meanwhile, or the path is a short alias of it.
  const HANDLE handle =
      CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information;
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  const std::wstring final = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
    return GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
  CloseHandle(handle);
  if (!known || !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return std::nullopt;
  if (!ReachedAsGiven(final, *split)) {
    // A short alias (as GetTempPathW may give) names the folder's own entries by their other names.
    const std::wstring longPath =
        GrowingBuffer([&](wchar_t* buffer, DWORD size) { return GetLongPathNameW(path.c_str(), buffer, size); });
    const std::optional<Split> longSplit = SplitVolume(longPath);
    if (!longSplit || !ReachedAsGiven(final, *longSplit)) return std::nullopt;
  }
  return FileId{information.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

bool FolderIsFar(const std::u16string& folder) {
  const std::wstring path = ExtendedPath(folder);
  const std::optional<Split> split = SplitVolume(path);
  if (!split) return false;
  if (StartsWith(split->volume, kExtendedUnc)) return true;
  // A SUBST of a share's folder is as far as the share.
  const std::optional<std::wstring> volume = DriveTarget(split->volume);
  if (volume && StartsWith(*volume, kExtendedUnc)) return true;
  // The drive of the volume the folder is on, which a volume mounted in a folder has of its own.
  std::wstring root(path.size() + 2, L'\0');
  if (!GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) return false;
  root.resize(wcslen(root.c_str()));
  return GetDriveTypeW(root.c_str()) == DRIVE_REMOTE;
}

}  // namespace platform
