// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line step: the argument text split into paths for the target list.
#pragma once

#include <functional>
#include <string>

namespace core {

class Session;

// Empties the target list and adds every path of the text; false (list emptied again) on an unmatched opening
// quote or a full list.
bool CommandLineSplit(Session& session, const std::u16string& text);
// Hands each path of the argument text, in order, to take; false on an unmatched opening quote or as soon as
// take returns false. The one place the splitting rules live.
bool CommandLineTokens(const std::u16string& text, const std::function<bool(const std::u16string&)>& take);
bool PathInAdd(Session& session, const std::u16string& strPathData);

// True when the argument text, upper-cased, is exactly "/U".
bool IsUninstallSwitch(const std::u16string& text);

}  // namespace core
