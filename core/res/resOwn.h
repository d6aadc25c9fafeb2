// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts beyond the two message tables (commands it added: undo, help, the Shift_JIS repair), in
// Japanese and English, looked up like the tables.
#pragma once

#include "core/res/Language.h"

#include <string>

namespace resOwn {

enum class Id {
  UndoMenu,
  UndoBusy,
  UndoNoJournal,
  HelpNotShown,  // followed by the help file's path
  SjisRepairMenu,
  RefreshMenu,
  AboutCredit,
  NoMatch,    // the run log's line under a command-line pattern that matched no file
  Tally,      // the line before the closing line of a run or an undo: %1 renamed, %2 unchanged, %3 failed
  ListCount,  // after the target list's tooltip: %1 entries
  Count,      // the number of texts, not a text
};

// The text in the language of the texts (core::TextLanguage), or in the one given.
std::u16string ResText(Id id);
std::u16string ResText(Id id, core::Language language);

}  // namespace resOwn
