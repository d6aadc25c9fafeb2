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

// Journals made ahead of their run (see PreparedJournal) bear this ending instead of ".journal": no replay,
// undo, prune or history reads them.
extern const std::u16string kPreparedSuffix;
std::vector<std::u16string> PreparedJournalPaths(const std::u16string& folder);

// The journals a replay, an undo or the history may read. A journal is input that decides which files get
// renamed, so none is read from a folder another user could write (`refused` says why, and `paths` is empty),
// and each journal that is not the user's own private regular file is left out with its reason in `skipped`.
struct TrustedJournals {
  std::vector<std::u16string> paths;  // oldest first
  std::u16string refused;
  std::vector<std::u16string> skipped;
};
TrustedJournals TrustedJournalPaths(const std::u16string& folder);

// The file name of a new journal: the time in UTC to the millisecond, the process and a counter. Safe from any
// thread.
std::u16string NewJournalName();

// Keeps the newest `keep` finished runs that an undo can still take back, and beside them the newest `keep` that
// were undone; the older finished journals go. A run that renamed nothing leaves no journal (RunJournal::Mark),
// so it pushes out none. An unfinished journal is never removed, since it may still have files to put back, nor
// one that a live copy holds (an undo under way in a finished one): a journal goes only under its own lock.
void PruneJournals(const std::u16string& folder, std::size_t keep = kKeptJournals);

// The local time as a person reads it, "2026-12-20 17:01:02".
std::u16string JournalTimeNow();

std::u16string JoinJournalPath(const std::u16string& folder, const std::u16string& name);

}  // namespace core
