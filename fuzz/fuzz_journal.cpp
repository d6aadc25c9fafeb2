// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the journal reader: any bytes as a journal (a torn one, a planted one, one of format 1), read
// back; what it says must hold together, and the same records with the torn mark and more appended read the same.
#include "core/journal/JournalText.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const core::Journal journal = core::ParseJournal(bytes);
  const std::string seen = fuzz::Visible(bytes);
  if (!journal.valid) {
    FUZZ_CHECK(journal.moves.empty() && journal.placeholders.empty(), seen);
    return 0;
  }
  for (const core::JournalMove& move : journal.moves) {
    FUZZ_CHECK(!move.from.empty() && !move.to.empty(), seen);
    FUZZ_CHECK(move.number <= journal.lastNumber, seen);
    FUZZ_CHECK(move.outcome != core::MoveOutcome::LeftAt || !move.leftAt.empty(), seen);
  }
  FUZZ_CHECK(journal.RenamedCount() <= journal.RenamedFiles().size(), seen);
  (void)core::JournalTailFinished(bytes);
  // What the next writer does to a torn journal: the records before stay exactly what they were.
  const std::string mended = bytes + (journal.endsTorn ? core::kTornLineEnd : "") + "run\tt\tpid 1\tmode 0\n";
  const core::Journal again = core::ParseJournal(mended);
  FUZZ_CHECK(again.moves.size() == journal.moves.size(), seen);
  for (std::size_t i = 0; i < journal.moves.size(); ++i) {
    FUZZ_CHECK(again.moves[i].from == journal.moves[i].from && again.moves[i].outcome == journal.moves[i].outcome,
               seen);
  }
  return 0;
}
