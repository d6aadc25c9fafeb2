// SPDX-License-Identifier: GPL-3.0-or-later
// The CLI's own messages in English and Japanese, looked up in the language that start-up chose.
#pragma once

#include "core/res/Language.h"

#include <string>

namespace cli {

enum class CliText {
  EmptyArgument,
  NeedsValue,     // %1: the option
  UnknownMode,    // %1: the mode as given
  BadJobs,        // %1: the number of workers as given
  UnknownOption,  // %1: the option as given
  TakesNoValue,   // %1: the option
  OneAction,
  ActionAlone,
  NulWithPaths,
  QuietWithJson,
  NoPathGiven,
  NoCurrentFolder,
  NoSuchFile,
  IsAFolder,
  CannotBeRead,
  NoMatch,
  WriteError,
  CannotReadList,  // %1: the list file
  ListReadFailed,
  JournalNotMarked,  // %1: the journal
  // The journal's: the replay at every start, --undo, and a run that cannot keep its journal.
  JournalsRefused,        // %1: why
  JournalLeftAlone,       // %1: why
  RecoveryPutBack,        // %1: the temporary name, %2: the old name
  RecoveryEmptyRemoved,   // %1: the placeholder
  RecoverySecondRemoved,  // %1: the second name, %2: the file's name
  RecoverySecondStays,    // %1: the second name, %2: the file's name, %3: the error
  RecoveryLeftUnder,      // %1: the temporary name, %2: the old name, %3: the error
  RecoveryNoTrace,        // %1: the old name, %2: the temporary or new name
  JournalNotReplayed,     // %1: the journal
  NoRunToUndo,
  UndoBusy,
  UndoCannotWrite,    // %1: the journal, %2: the error
  UndoPutBack,        // %1: the new name, %2: the old name
  UndoNotThere,       // %1: the new name
  UndoNameTaken,      // %1: the new name, %2: the old name
  UndoFailed,         // %1: the new name, %2: the old name, %3: the error
  UndoUnknown,        // %1: the old name, %2: the new name
  UndoNotMarked,      // %1: the journal, %2: the error
  JournalCannotKeep,  // %1: the folder, %2: the error
  JournalNotTrusted,  // %1: why
  Counts,             // %1 renamed, %2 unchanged, %3 not renamed
  RecursiveNotRepair,
  FolderNotListed,
};

// The language of the CLI's help and messages; English until start-up sets another.
void SetCliLanguage(core::Language language);
core::Language CliLanguage();

// The text with %1, %2 and %3 replaced by the arguments given.
std::u16string Text(CliText id, const std::u16string& a1 = {}, const std::u16string& a2 = {},
                    const std::u16string& a3 = {});
// The same in UTF-8, for the parser's messages.
std::string TextUtf8(CliText id, const std::string& a1 = {});

}  // namespace cli
