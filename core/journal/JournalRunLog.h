// SPDX-License-Identifier: GPL-3.0-or-later
// What the replay and the undo did, in the run log's own lines, for the window and the silent run.
#pragma once

#include "core/journal/JournalRecovery.h"
#include "core/journal/JournalUndo.h"

namespace core {

class RunLog;
class Session;

// Each file put back is logged as a rename: "[ made name ]", "　ファイル名を", "　[ old name ]", "　に変更しました";
// one left alone as "[ name ]" and "　ファイル名を変更できませんでした".
void LogRecovery(RunLog& log, const RecoveryReport& report);

// The message box of the window's start when journals were not read for being open to other users (the folder,
// or single journals); empty when there is nothing to say.
std::u16string RecoveryRefusalMessage(const RecoveryReport& report);

// The question of the window's undo command: "直前の変換（N件）を元に戻しますか？".
std::u16string UndoQuestion(std::size_t files);

// The window's undo: takes back the most recent run not yet undone through UndoLastRun, logs each file put back
// (and each skipped, with its reason) like a rename, closes with the tally and "全て終了しました", and refreshes the
// renamed-files list.
UndoReport UndoLastRunLogged(Session& session);

// The message of an undo that could not start, with the journals' folder and the reason; empty when it ran.
std::u16string UndoRefusalMessage(const UndoReport& report);

}  // namespace core
