// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts beyond the two message tables (commands it added: undo, help, the repairs), in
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
  EucJpRepairMenu,
  MojibakeRepairMenu,
  NfcMenu,
  FolderRepairQuestion,     // %1 the count, %2 the folder, %3 the repair's caption
  MaybeEucJpQuestion,       // %1 the count
  ReadsAsJapaneseQuestion,  // %1 the count
  FolderRepairTally,        // %1 renamed, %2 unchanged, %3 not repaired
  FolderNotListed,
  RefreshMenu,
  AboutCredit,
  NoMatch,  // the run log's line under a command-line pattern that matched no file
  // The journal's, in the window and the silent run.
  UndoQuestion,      // %1: the number of files
  JournalsRefused,   // followed by the folder or journals and why, a line each
  JournalNotKept,    // followed by the folder and the reason, a line each
  JournalNotClosed,  // followed by the journal and the reason, a line each
  AboutLicence,      // the About box's row below the designed ones: %1 the licence, %2 Qt's version
  Tally,             // the line before the closing line of a run or an undo: %1 renamed, %2 unchanged, %3 failed
  ListCount,         // after the target list's tooltip: %1 entries
  Count,             // the number of texts, not a text
};

// The text with %1, %2 and %3 replaced by the arguments.
std::u16string ResText(Id id, const std::u16string& a1, const std::u16string& a2 = {}, const std::u16string& a3 = {});

// The text in the language of the texts (core::TextLanguage), or in the one given.
std::u16string ResText(Id id);
std::u16string ResText(Id id, core::Language language);

}  // namespace resOwn
