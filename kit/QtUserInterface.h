// SPDX-License-Identifier: GPL-3.0-or-later
// core::UserInterface through Qt: message boxes, Yes/No questions, the system clipboard, the save dialog.
#pragma once

#include "core/UserInterface.h"

#include <QStringList>

class QWidget;

namespace kit {

class QtUserInterface : public core::UserInterface {
public:
  void Message(const std::u16string& text) override;
  bool Question(const std::u16string& text) override;
  void SetClipboard(const std::u16string& text) override;
  std::optional<std::u16string> SaveFileName(const std::u16string& defaultSuffix,
                                             const std::u16string& filter) override;

  // "LogFile(*.LOG)|*.LOG|全てのファイル(*.*)|*.*" -> {"LogFile(*.LOG)", "全てのファイル(*.*)"}: each description
  // with its pattern, in the form Qt's file dialog reads.
  static QStringList FileDialogFilters(const std::u16string& filter);
  // ".LOG" -> "LOG".
  static QString FileDialogSuffix(const std::u16string& defaultSuffix);

private:
  static QWidget* Owner();
};

}  // namespace kit
