// SPDX-License-Identifier: GPL-3.0-or-later
// What the mover tells the journal of each move: the intent before it, the outcome after it.
#pragma once

#include "core/journal/JournalText.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// A move is one record, a hop with its three names included. Only the intent must be in the file before the
// file moves; an outcome that a crash loses is found again on disk by the replay, from the identity in the intent.
class MoveRecorder {
public:
  virtual ~MoveRecorder() = default;
  // Records the intent and gives its number; an error stops the move before it touches the file.
  [[nodiscard]] virtual platform::SysResult Intent(std::uint64_t& number, const std::u16string& from,
                                                   const std::u16string& to, const std::u16string& temporary,
                                                   const std::optional<FileIdentity>& identity, bool back) = 0;
  // The hop takes another temporary name than its intent says (the folder refused the first).
  [[nodiscard]] virtual platform::SysResult Temporary(std::uint64_t number, const std::u16string& temporary) = 0;
  // Where the move left the file: Done, NotMoved (with the error) or LeftAt `at`.
  [[nodiscard]] virtual platform::SysResult Outcome(std::uint64_t number, MoveOutcome outcome, const std::u16string& at,
                                                    int error) = 0;
};

}  // namespace core
