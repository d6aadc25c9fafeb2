// SPDX-License-Identifier: GPL-3.0-or-later
// Where the run journals live: their folder, the names of new ones, and which are kept.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace core {

inline constexpr std::size_t kKeptJournals = 20;

// The journals in the folder, oldest first (a journal's name begins with the time its run started).
std::vector<std::u16string> JournalPaths(const std::u16string& folder);

// The journals a replay, an undo or the history may read. A journal is input that decides which files get
// renamed, so none is read from a folder another user could write (`refused` says why, and `paths` is empty),
// and each journal that is not the user's own private regular file is left out with its reason in `skipped`.
struct TrustedJournals {
  std::vector<std::u16string> paths;  // oldest first
  std::u16string refused;
  std::vector<std::u16string> skipped;
};
TrustedJournals TrustedJournalPaths(const std::u16string& folder);

// The file name of a new journal: the time in UTC to the millisecond, the process and a counter.
std::u16string NewJournalName();

// Removes the finished journals older than the newest `keep`; an unfinished one is never removed, since it may
// still have files to put back.
void PruneJournals(const std::u16string& folder, std::size_t keep = kKeptJournals);

// The local time as a person reads it, "2026-12-20 17:01:02".
std::u16string JournalTimeNow();

std::u16string JoinJournalPath(const std::u16string& folder, const std::u16string& name);

}  // namespace core
