// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a user's file changes its name: the run, the replay and the undo all move files through here.
#pragma once

#include "core/journal/JournalText.h"
#include "core/journal/MoveRecorder.h"

#include <optional>
#include <string>

namespace core {

struct MoveReport {
  int error = 0;          // the system's error of the step that failed; 0 when the file bears `to`
  int recordError = 0;    // the intent could not be recorded: the file did not move
  bool taken = false;     // another file bears `to` (or the temporary name)
  bool hop = false;       // it went through a temporary name
  std::u16string leftAt;  // the file stays under this temporary name: the hop's way back failed too
  bool Ok() const { return error == 0 && recordError == 0; }
};

// The identity of the file under `path` now, for the intent; nothing when there is none.
std::optional<FileIdentity> IdentityAt(const std::u16string& path);

// Moves `from` to `to` with the never-replacing rename, recorded before and after (no record when `recorder`
// is null). Where `to` is the file's own entry under another spelling (a change of letter case where the folder
// ignores case), through the temporary name NAME.Tmpらりぃ (NAME.Tmprarii where the folder refuses that name),
// with stop signals held back until the file has its old or its new name again, and back to `from` when the
// second step fails. `identity` is the file's, taken when it was last looked up; looked up here when not given.
// `back`: the replay's return of a file from a name of ours (not a rename of the run).
MoveReport MoveFile(MoveRecorder* recorder, const std::u16string& from, const std::u16string& to,
                    std::optional<FileIdentity> identity = std::nullopt, bool back = false);

}  // namespace core
