// SPDX-License-Identifier: GPL-3.0-or-later
// What the mover tells the journal of each move: the intent before it, the outcome after it.
#pragma once

#include "core/journal/JournalText.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// A move the run planned: its names, and the file's identity where the lookup that planned it took one.
struct PlannedMove {
  std::u16string from;
  std::u16string to;
  std::optional<FileIdentity> identity;
};

// A move is one record, a hop with its three names included. Only the intent must be in the file before the
// file moves; an outcome that a crash loses is found again on disk by the replay, from the identity in the intent.
class MoveRecorder {
public:
  virtual ~MoveRecorder() = default;
  // Records the intent and gives its number; an error stops the move before it touches the file.
  [[nodiscard]] virtual platform::SysResult Intent(std::uint64_t& number, const std::u16string& from,
                                                   const std::u16string& to, const std::u16string& temporary,
                                                   const std::optional<FileIdentity>& identity, bool back) = 0;
  // The intents of a batch of moves (the run's, not the replay's way back), their numbers in `numbers`; an error
  // stops every one of them. A journal writes them at once.
  [[nodiscard]] virtual platform::SysResult Intents(std::vector<std::uint64_t>& numbers,
                                                    const std::vector<PlannedMove>& moves) {
    numbers.assign(moves.size(), 0);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const platform::SysResult recorded = Intent(numbers[i], moves[i].from, moves[i].to, {}, moves[i].identity, false);
      if (!recorded.ok()) return recorded;
    }
    return {};
  }
  // The hop takes another temporary name than its intent says (the folder refused the first).
  [[nodiscard]] virtual platform::SysResult Temporary(std::uint64_t number, const std::u16string& temporary) = 0;
  // The move recorded under `number` is about to be made on this thread: what the rename leaves on its way (a
  // second name, a placeholder) belongs to it, also while other threads record moves of their own.
  virtual void Moving(std::uint64_t number) { (void)number; }
  // Where the move left the file: Done, NotMoved (with the error) or LeftAt `at`.
  [[nodiscard]] virtual platform::SysResult Outcome(std::uint64_t number, MoveOutcome outcome, const std::u16string& at,
                                                    int error) = 0;
};

}  // namespace core
