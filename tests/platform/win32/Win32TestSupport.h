// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the Windows tests: raw file calls that bypass the layer under test, and facts about the system.
#pragma once

#include <optional>
#include <string>

namespace win32test {

std::wstring Wide(const std::u16string& text);
std::u16string Text(const std::wstring& text);

// True when the tests run under Wine rather than on Windows itself.
bool IsWine();

// A junction at `link` to the folder `target` (a full path); false where the system makes none (Wine).
bool MakeJunction(const std::u16string& link, const std::u16string& target);

// Under Wine: a symbolic link of the Unix side at `link` to `target` (both Windows paths), made by ln itself, as
// other programs of the machine make them (the caller sees whether it is there), and taken away again.
void MakeUnixLink(const std::u16string& link, const std::u16string& target);
void RemoveUnixLink(const std::u16string& link);

// The path in the \\?\ form, so that the helpers below also reach paths longer than MAX_PATH.
std::wstring Extended(const std::u16string& path);

// Whole-file reads and writes and folder creation straight through the system (no layer code involved).
std::optional<std::string> ReadRaw(const std::u16string& path);
bool WriteRaw(const std::u16string& path, const std::string& bytes);
bool MakeFolderRaw(const std::u16string& path);
// Removes a folder tree of any depth (the test folder's own clean-up stops at MAX_PATH).
void RemoveTreeRaw(const std::u16string& path);

// True when a name has the 8.3 shape a short name has: a base of 1 to 8 characters and an optional extension of
// 1 to 3, none of them lower case, blank or otherwise illegal in a short name.
bool IsShortNameShape(const std::u16string& name);

}  // namespace win32test
