// The input box of the panes.
#include "ui/InputBox.h"

#include <QInputDialog>
#include <QLineEdit>

namespace ui {

// Shows a modal one-line text dialog and waits for it; cancelling gives nullopt, while OK on an
// emptied field gives an empty string.
std::optional<std::u16string> AskInputBox(QWidget* owner, const std::u16string& prompt, const std::u16string& title,
                                          const std::u16string& proposed) {
  QString label = QString::fromStdU16String(prompt);
  // Pairs go first: were lone CRs replaced before them, "a\r\nb" would become "a\n\nb", with a
  // blank line between.
  label.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  label.replace(u'\r', u'\n');
  bool ok = false;
  const QString answer = QInputDialog::getText(owner, QString::fromStdU16String(title), label, QLineEdit::Normal,
                                               QString::fromStdU16String(proposed), &ok);
  if (!ok) return std::nullopt;
  return answer.toStdU16String();
}

}  // namespace ui
