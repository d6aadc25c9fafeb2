// SPDX-License-Identifier: GPL-3.0-or-later
// Taking back a run: every file it renamed goes back to its old name, the last one first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// A kept run as --history lists it.
struct RunSummary {
  std::u16string path;  // its journal
  std::u16string started;
  std::int16_t mode = 0;
  std::size_t renamed = 0;  // files it renamed
  std::size_t toUndo = 0;   // of them, the ones no undo has put back yet
  bool finished = false;
  bool undone = false;
};

// The kept runs, newest first; none where the journal folder is not trusted (see TrustedJournalPaths).
std::vector<RunSummary> RunHistory();

// Why the journals cannot be read (the folder is not the user's own, or others may write it); empty when they can.
std::u16string JournalFolderRefusal();

// The most recent finished run that renamed files and is not undone yet.
std::optional<RunSummary> LastUndoableRun();

struct UndoItem {
  enum class Kind {
    PutBack,    // newPath is back under oldPath
    NotThere,   // the file under newPath is gone, or another file stands there now: skipped
    NameTaken,  // oldPath is taken by another file: skipped, nothing replaced
    Failed,     // the rename failed for another reason (or its record could not be written)
    Unknown,    // the journal does not say where the run left the file: not moved
  };
  Kind kind;
  std::u16string newPath;
  std::u16string oldPath;
  int error = 0;
};

struct UndoReport {
  bool found = false;      // there was a run to undo
  bool busy = false;       // its journal is held by another copy of the program
  int error = 0;           // the journal could not be opened or written (before anything was moved)
  std::u16string refused;  // the journal folder is not trusted: nothing was read or done
  int markError = 0;       // the end of the undo could not be recorded (the next start replays it)
  RunSummary run;
  std::vector<UndoItem> items;
  bool Clean() const;
};

// Takes back the most recent run not yet undone, in reverse order, with the never-replacing rename; a file
// renamed, removed or replaced since is skipped, and so is one whose place the journal does not establish. The
// undo is journaled like a run and marks the run undone.
UndoReport UndoLastRun();

}  // namespace core
