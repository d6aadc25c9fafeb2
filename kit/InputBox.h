// SPDX-License-Identifier: GPL-3.0-or-later
// The input box of the panes: a prompt, a title and a proposed answer; nothing when it is cancelled.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kit {

using InputBoxFunction = std::function<std::optional<std::u16string>(
    const std::u16string& prompt, const std::u16string& title, const std::u16string& proposed)>;

// Shows the box modal over the owner. A carriage return alone in the prompt starts a new line.
std::optional<std::u16string> AskInputBox(QWidget* owner, const std::u16string& prompt, const std::u16string& title,
                                          const std::u16string& proposed);

}  // namespace kit
