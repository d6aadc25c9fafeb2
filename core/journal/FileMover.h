// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a user's file changes its name: the run, the replay and the undo all move files through here.
#pragma once

#include "core/RenamePlan.h"
#include "core/journal/JournalText.h"
#include "core/journal/MoveRecorder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// The identity of the file as the plan's lookup found it, for its intent; nothing where that look cannot tell the
// file alone (no birth time known, or a volume that numbers files anew on a rename, where size and modification
// time decide), so that the mover looks itself.
std::optional<FileIdentity> LookedUpIdentity(const PlanEntry& entry);

// Moves `from` to `to` with the never-replacing rename, recorded before and after (no record when `recorder`
// is null). Where `to` is the file's own entry under another spelling (a change of letter case where the folder
// ignores case), through the temporary name NAME.Tmpらりぃ (NAME.Tmprarii where the folder refuses that name),
// with stop signals held back until the file has its old or its new name again, and back to `from` when the
// second step fails. `identity` is the file's, taken when it was last looked up; looked up here when not given.
// `back`: the replay's return of a file from a name of ours (not a rename of the run).
MoveReport MoveFile(MoveRecorder* recorder, const std::u16string& from, const std::u16string& to,
                    std::optional<FileIdentity> identity = std::nullopt, bool back = false);

// The moves of a batch: the intents of all of them go to the journal in one write before the first is made, each
// outcome rides on the journal's next write. A crash in the middle leaves intents without outcomes, which the
// replay settles from the disk by the identity in each, as it does for any.
class MoveBatch {
public:
  explicit MoveBatch(MoveRecorder* recorder) : m_recorder(recorder) {}
  // A batch whose moves are all made starts anew with the next one added.
  void Add(PlannedMove move);
  bool Empty() const { return m_moves.empty(); }
  std::size_t Size() const { return m_moves.size(); }
  // Takes the identities not given (one look each, before any of them moves) and records the intents added
  // since the last call, in one write; an error stops every move of them.
  [[nodiscard]] platform::SysResult Record();
  // Makes the next move of the batch, which is the one from `from` to `to` (another move records its own intent),
  // as MoveFile does.
  MoveReport Next(const std::u16string& from, const std::u16string& to);
  // The recorded moves not made (the run stops before them) are recorded as not moved; the batch is empty.
  void Drop();
  void Clear();

private:
  MoveRecorder* m_recorder;
  std::vector<PlannedMove> m_moves;
  std::vector<std::uint64_t> m_numbers;  // of the recorded ones
  std::size_t m_recorded = 0;
  std::size_t m_next = 0;
  int m_recordError = 0;
};

}  // namespace core
