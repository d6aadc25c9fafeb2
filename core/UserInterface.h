// SPDX-License-Identifier: GPL-3.0-or-later
// How the core talks to the user: message boxes, questions, the clipboard and the save dialog.
#pragma once

#include <optional>
#include <string>

namespace core {

class UserInterface {
public:
  virtual ~UserInterface() = default;
  // A message box with an OK button and the toolkit's default title.
  virtual void Message(const std::u16string& text) = 0;
  // A Yes/No question; true on Yes.
  virtual bool Question(const std::u16string& text) = 0;
  // Replaces the clipboard's contents with the text; an empty text leaves the clipboard empty.
  virtual void SetClipboard(const std::u16string& text) = 0;
  // A save-file dialog with the default suffix (".LOG") and the filter text ("LogFile(*.LOG)|*.LOG|...");
  // it asks nothing about overwriting. Nothing when cancelled or when it could not be shown.
  virtual std::optional<std::u16string> SaveFileName(const std::u16string& defaultSuffix,
                                                     const std::u16string& filter) = 0;
};

}  // namespace core
