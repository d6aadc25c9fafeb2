// SPDX-License-Identifier: GPL-3.0-or-later
// The window's words for the repairs: the pop-up items' captions and the questions before a repair runs.
#pragma once

#include "core/ConvMode.h"

#include <string>
#include <vector>

namespace core {

// The repairs offered here, in menu order (the two of bytes not on Windows, whose names are UTF-16).
std::vector<ConvMode> OfferedRepairs();

// "文字コード修復（Shift_JIS→UTF-8）", "文字コード修復（EUC-JP→UTF-8）", "文字化け修復", "NFC正規化"; empty for
// another mode.
std::u16string RepairCaption(ConvMode mode);

// The question before the repair of a folder, the count first.
std::u16string FolderRepairQuestion(ConvMode mode, const std::u16string& shownFolder, std::size_t count);

// The question when a repair would leave names as ambiguous: yes repairs them all the same (--force).
std::u16string ForceQuestion(ConvMode mode, int count);

}  // namespace core
