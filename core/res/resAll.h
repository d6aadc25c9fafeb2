// SPDX-License-Identifier: GPL-3.0-or-later
// The shared message table: buttons, pop-up items, folder alias and log-saving texts.
#pragma once

#include "core/res/Language.h"

#include <cstdint>
#include <string>

namespace resAll {

// The ids of the table, named after where their text is shown.
namespace id {

// The main window's cancel button and the run.
inline constexpr std::int16_t kCancelCaption = 5;
inline constexpr std::int16_t kCancelTip = 10;
inline constexpr std::int16_t kLogFilter = 11;
inline constexpr std::int16_t kUninstallQuestion = 20;
inline constexpr std::int16_t kRunCancelled = 30;
inline constexpr std::int16_t kRunFinished = 31;
// Folder-creation texts that no window looks up.
inline constexpr std::int16_t kNewFolderPrompt = 100;
inline constexpr std::int16_t kNewFolderNoBackslash = 101;
inline constexpr std::int16_t kNewFolderNoStar = 102;
inline constexpr std::int16_t kNewFolderNoQuestionMark = 103;
inline constexpr std::int16_t kNewFolderNotCreated = 104;
inline constexpr std::int16_t kNewFolderFailed = 105;
inline constexpr std::int16_t kNewFolderEmpty = 106;
inline constexpr std::int16_t kNewFolderInvalid = 107;
inline constexpr std::int16_t kNewFolderNoDotAtEnds = 108;
inline constexpr std::int16_t kNewFolderTitle = 110;
// Pop-up items of the panes.
inline constexpr std::int16_t kRefreshMenu = 1005;
inline constexpr std::int16_t kAliasAddMenu = 1006;
inline constexpr std::int16_t kAliasMenteMenu = 1007;
inline constexpr std::int16_t kSelectAllMenu = 2006;
inline constexpr std::int16_t kSelectClearMenu = 2007;
inline constexpr std::int16_t kClearMenu = 2008;
// A new folder alias.
inline constexpr std::int16_t kAliasAddPrompt = 1100;
inline constexpr std::int16_t kAliasAddTitle = 1101;
inline constexpr std::int16_t kAliasAddDuplicate = 1102;
// Log Save.
inline constexpr std::int16_t kLogOverwriteQuestion = 5100;
inline constexpr std::int16_t kLogNotSaved = 5101;
// The About box's three contact lines.
inline constexpr std::int16_t kAboutContact1 = 7003;
inline constexpr std::int16_t kAboutContact2 = 7004;
inline constexpr std::int16_t kAboutContact3 = 7005;
// The buttons and check boxes of the dialogs.
inline constexpr std::int16_t kInitCaption = 8042;
inline constexpr std::int16_t kDialogCancelCaption = 8043;
inline constexpr std::int16_t kOkCaption = 8044;
inline constexpr std::int16_t kInitTip = 8045;
inline constexpr std::int16_t kDialogCancelTip = 8046;
inline constexpr std::int16_t kOkTip = 8047;
inline constexpr std::int16_t kOptionResize = 8056;
inline constexpr std::int16_t kOptionResizeTip = 8057;
inline constexpr std::int16_t kOptionTip = 8058;
inline constexpr std::int16_t kOptionTipTip = 8059;
inline constexpr std::int16_t kOptionLog = 8060;
inline constexpr std::int16_t kOptionLogTip = 8061;
// The alias maintenance dialog.
inline constexpr std::int16_t kMenteCaption = 11000;
inline constexpr std::int16_t kMenteNameCaption = 11003;
inline constexpr std::int16_t kMenteNameTip = 11006;
inline constexpr std::int16_t kMenteFolderTip = 11007;
inline constexpr std::int16_t kMenteListTip = 11008;
inline constexpr std::int16_t kMenteUpTip = 11009;
inline constexpr std::int16_t kMenteDownTip = 11010;
inline constexpr std::int16_t kMenteDelTip = 11011;
inline constexpr std::int16_t kMenteDelAllTip = 11012;
inline constexpr std::int16_t kMenteRenamePrompt = 11101;
inline constexpr std::int16_t kMenteRenameTitle = 11102;
inline constexpr std::int16_t kMenteRenameDuplicate = 11103;

}  // namespace id

// The text of a message id in the language of the texts (core::TextLanguage); the empty string for an id the
// table does not hold.
std::u16string ResText(std::int16_t id);
std::u16string ResText(std::int16_t id, core::Language language);

// The two columns of the table: the program's own Japanese texts, exactly, and their English counterparts.
std::u16string JapaneseText(std::int16_t id);
std::u16string EnglishText(std::int16_t id);

}  // namespace resAll
