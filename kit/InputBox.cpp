// SPDX-License-Identifier: GPL-3.0-or-later
// The input box of the panes.
#include "kit/InputBox.h"

#include <QInputDialog>
#include <QLineEdit>

namespace kit {

std::optional<std::u16string> AskInputBox(QWidget* owner, const std::u16string& prompt, const std::u16string& title,
                                          const std::u16string& proposed) {
  QString label = QString::fromStdU16String(prompt);
  label.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  label.replace(u'\r', u'\n');
  QInputDialog dialog(owner);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(QString::fromStdU16String(title));
  dialog.setLabelText(label);
  dialog.setTextValue(QString::fromStdU16String(proposed));
  // Wide enough for its title: the window manager cuts a longer one ("フォルダエ…ス名の変更"). The dialog's
  // layout fixes its size from its contents, so the text field is what is widened; the title bar's font is
  // larger than the dialog's and shares the bar with its buttons, hence twice the text.
  if (auto* field = dialog.findChild<QLineEdit*>()) {
    field->setMinimumWidth(2 * dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()));
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdU16String();
}

}  // namespace kit
