// SPDX-License-Identifier: GPL-3.0-or-later
// The replay at start-up: files a crashed run left under a name of ours go back to their old names.
#pragma once

#include "core/journal/JournalText.h"
#include "platform/FileSystem.h"

#include <string>
#include <vector>

namespace core {

struct RecoveryItem {
  enum class Kind {
    Restored,    // the file under `made` is back under `oldPath`
    Removed,     // an empty placeholder of ours under `made` was removed
    ExtraName,   // `made`, a second link of the file now under `oldPath`, was removed
    BothNames,   // `made`, a second link of the file under `oldPath`, could not be removed: both names stay
    NameTaken,   // the file stays under `made`: `oldPath` is taken by another file (or the rename failed)
    CannotTell,  // neither name exists: what became of the file cannot be told; nothing was done
  };
  Kind kind;
  std::u16string made;
  std::u16string oldPath;
  int error = 0;
};

struct RecoveryReport {
  std::vector<RecoveryItem> items;
  std::vector<std::u16string> unreadable;  // journals that could not be read or marked finished
  std::u16string refused;                  // the journal folder is not trusted: nothing was read or done
  std::vector<std::u16string> skipped;     // journals left alone for not being the user's own, with the reason
  bool Clean() const;
};

// Replays every unfinished journal whose owner is gone (its lock is free): each name of ours that still holds
// a file goes back with the never-replacing rename, and the journal is marked finished. A journal whose owner
// is alive is left alone.
RecoveryReport RecoverJournals();

// Where the disk shows the file of a move whose outcome the journal lacks, decided by the identity in its intent
// (where the folder ignores case, by the spelling it lists): Done, NotMoved, LeftAt `at` (a temporary name of
// ours) or Lost.
MoveOutcome LocateMove(const JournalMove& move, std::u16string& at);

class RunJournal;

// Removes the second name of every file that a link of the journal still leaves under two names (where both are
// links of the move's file), keeping the name where the journal says the move left it; records each link
// closed through `writer`, and has it keep the ones it could not close open. The error of a record that could
// not be written.
[[nodiscard]] platform::SysResult SettleLinks(const Journal& journal, RunJournal& writer, RecoveryReport& report);

}  // namespace core
