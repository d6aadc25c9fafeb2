// SPDX-License-Identifier: GPL-3.0-or-later
// The journals' part of "/U": after the settings, the run journals may go too, once nothing in them is owed.
#pragma once

#include <string>

namespace core {

class Session;

struct JournalRemoval {
  std::u16string folder;  // where the journals are; empty when there is no such folder
  int removed = 0;
  int kept = 0;  // unfinished even after the replay, held by a running copy, unreadable, not the user's own
};

// Replays every unfinished journal whose owner is gone, then removes each journal that is finished and held by
// no running copy. A journal that still has files to put back, or that cannot be read, stays.
JournalRemoval RemoveJournals();

// Asks whether the journals are to go too when the folder holds any, removes them on Yes, and tells how many
// had to stay and where.
void UninstallJournals(Session& session);

}  // namespace core
