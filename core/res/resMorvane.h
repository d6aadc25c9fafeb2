// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own message table: conversion names, captions, option texts, run log phrases.
#pragma once

#include "core/res/Language.h"

#include <cstdint>
#include <string>

namespace resMorvane {

// The ids of the table, named after where their text is shown.
namespace id {

// The table holds no text for 0; the uninstall question still asks for it.
inline constexpr std::int16_t kNone = 0;
// The seven conversion buttons: caption and tooltip of btnExe(i) are these ids plus the ConvMode i.
inline constexpr std::int16_t kExeCaption = 10;
inline constexpr std::int16_t kExeTip = 20;
// The folder pane.
inline constexpr std::int16_t kInDirCaption = 1000;
inline constexpr std::int16_t kInDirDriveTip = 1001;
inline constexpr std::int16_t kInDirFolderTip = 1002;
inline constexpr std::int16_t kInDirPathTip = 1003;
// The file pane and its filter.
inline constexpr std::int16_t kInFileCaption = 2000;
inline constexpr std::int16_t kInFileListTip = 2001;
inline constexpr std::int16_t kInFileAddTip = 2002;
inline constexpr std::int16_t kInFileAddAllTip = 2003;
inline constexpr std::int16_t kInFileAddAllAllTip = 2004;
inline constexpr std::int16_t kFilterMenu = 2010;
inline constexpr std::int16_t kFilterTitle = 2100;
inline constexpr std::int16_t kFilterPrompt = 2101;
inline constexpr std::int16_t kFilterRefused = 2200;
// The target list pane and the target list.
inline constexpr std::int16_t kFileCaption = 3000;
inline constexpr std::int16_t kFileListTip = 3001;
inline constexpr std::int16_t kFileDelTip = 3002;
inline constexpr std::int16_t kFileDelAllTip = 3003;
inline constexpr std::int16_t kFileInCopyMenu = 3007;
inline constexpr std::int16_t kTargetListFull = 3100;
// The run log pane and the renamed-files pane.
inline constexpr std::int16_t kStatusCaption = 5000;
inline constexpr std::int16_t kStatusListTip = 5001;
inline constexpr std::int16_t kOutFileCaption = 6000;
inline constexpr std::int16_t kOutFileListTip = 6001;
// The About box.
inline constexpr std::int16_t kAboutCaption = 7000;
inline constexpr std::int16_t kAboutTitle = 7001;
// The Options dialog; caption and tooltip of obtExe(i) are kOptionExeCaption and kOptionExeTip plus the ConvMode i.
inline constexpr std::int16_t kOptionCaption = 8000;
inline constexpr std::int16_t kOptionAuto = 8038;
inline constexpr std::int16_t kOptionHira = 8039;
inline constexpr std::int16_t kOptionDblExp = 8040;
inline constexpr std::int16_t kOptionAutoTip = 8041;
inline constexpr std::int16_t kOptionHiraTip = 8042;
inline constexpr std::int16_t kOptionDblExpTip = 8043;
inline constexpr std::int16_t kOptionExeCaption = 8050;
inline constexpr std::int16_t kOptionExeTip = 8060;
// The default folder dialog and the texts the main window hands to it.
inline constexpr std::int16_t kDefaultCaption = 9000;
inline constexpr std::int16_t kDefaultInDirMenu = 9005;
inline constexpr std::int16_t kDefaultTmpMenu = 9007;
inline constexpr std::int16_t kDefaultDriveCaption = 10000;
inline constexpr std::int16_t kDefaultSwitchTip = 10020;
inline constexpr std::int16_t kDefaultDriveTip = 10021;
inline constexpr std::int16_t kDefaultFolderTip = 10022;
inline constexpr std::int16_t kDefaultPathTip = 10023;
// The main window's caption, also the About box's program name.
inline constexpr std::int16_t kProgramCaption = 9999;
// The run log lines of the rename step.
inline constexpr std::int16_t kLogLfnKept = 20000;
inline constexpr std::int16_t kLogSameName = 20001;
inline constexpr std::int16_t kLogNotRenamed = 20002;
inline constexpr std::int16_t kLogRenamedFrom = 20003;
inline constexpr std::int16_t kLogRenamedTo = 20004;
inline constexpr std::int16_t kLogName83Lfn = 20005;

}  // namespace id

// The text of a message id in the language of the texts (core::TextLanguage); the empty string for an id the
// table does not hold.
std::u16string ResText(std::int16_t id);
std::u16string ResText(std::int16_t id, core::Language language);

// The two columns of the table: the program's own Japanese texts, exactly, and their English counterparts.
std::u16string JapaneseText(std::int16_t id);
std::u16string EnglishText(std::int16_t id);

}  // namespace resMorvane
