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
  NoMatch,  // the run log's line under a command-line pattern that matched no file
  // The journal's, in the window and the silent run.
  UndoQuestion,      // %1: the number of files
  JournalsRefused,   // followed by the folder or journals and why, a line each
  JournalNotKept,    // followed by the folder and the reason, a line each
  JournalNotClosed,  // followed by the journal and the reason, a line each
  Count,             // the number of texts, not a text
};

// The text in the language of the texts (core::TextLanguage), or in the one given.
std::u16string ResText(Id id);
std::u16string ResText(Id id, core::Language language);
// The text with %1 replaced by the argument.
std::u16string ResText(Id id, const std::u16string& argument);

}  // namespace resOwn
