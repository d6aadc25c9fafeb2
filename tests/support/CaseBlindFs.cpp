// SPDX-License-Identifier: GPL-3.0-or-later
// The real file system made to treat every folder as case-insensitive.
#include "tests/support/CaseBlindFs.h"

#include "names/basAll.h"
#include "platform/SysError.h"

namespace testsupport {

namespace {

constexpr char16_t kSeparator = names::Separator(names::NativeStyle);

}  // namespace

// The scope member makes this object the current file system from here until the member is
// destroyed.
CaseBlindFs::CaseBlindFs() : m_scope(*this) {}

CaseBlindFs::~CaseBlindFs() = default;

// Only the last component is matched without regard to case; the folder part goes to the real file
// system as spelled. The result is nullopt when the path has no separator, the folder cannot be
// listed or no entry matches.
std::optional<std::u16string> CaseBlindFs::Stored(const std::u16string& path) {
  const std::size_t slash = path.rfind(kSeparator);
  if (slash == std::u16string::npos) return std::nullopt;
  // Found as it is: the spelling the folder stores, which differs from the path's where the disk ignores case.
  if (Real().Lookup(path)) {
    const auto name = Real().EntryName(path);
    return name ? path.substr(0, slash + 1) + *name : path;
  }
  // For an entry directly under the root the separator itself is the folder: "/a" gives "/" and
  // not an empty path.
  const std::u16string folder = path.substr(0, slash == 0 ? 1 : slash);
  const std::u16string wanted = names::UpperChars(path.substr(slash + 1));
  const auto entries = Real().ListFolder(folder);
  if (!entries) return std::nullopt;
  // Where the disk holds several names that differ only in case, the first one listed is taken.
  for (const auto& entry : *entries) {
    if (names::UpperChars(entry.name) == wanted) return path.substr(0, slash + 1) + entry.name;
  }
  return std::nullopt;
}

std::optional<std::u16string> CaseBlindFs::EntryName(const std::u16string& path) {
  const auto stored = Stored(path);
  if (!stored) return std::nullopt;
  return Real().EntryName(*stored);
}

bool CaseBlindFs::CanOpenForReading(const std::u16string& path) {
  const auto stored = Stored(path);
  return stored && Real().CanOpenForReading(*stored);
}

platform::SysResult CaseBlindFs::RenameNoReplace(const std::u16string& from, const std::u16string& to) {
  // Renaming a.txt to A.TXT stops here, because the source itself is found under the new name. The
  // caller then has to go through a temporary name.
  if (Stored(to)) return {platform::ExistsError()};
  const auto stored = Stored(from);
  // A source that is not found is passed on as given, so that the error comes from the real file
  // system.
  return Real().RenameNoReplace(stored ? *stored : from, to);
}

std::optional<platform::EntryInfo> CaseBlindFs::Lookup(const std::u16string& path) {
  const auto stored = Stored(path);
  if (!stored) return std::nullopt;
  return Real().Lookup(*stored);
}

// Two paths are the same entry when both are found and their stored spellings are equal. As the
// folder part is compared exactly, folders spelled in different case count as different.
bool CaseBlindFs::SameEntry(const std::u16string& path, const std::u16string& other) {
  const auto a = Stored(path);
  const auto b = Stored(other);
  return a && b && *a == *b;
}

}  // namespace testsupport
