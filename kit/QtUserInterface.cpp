// SPDX-License-Identifier: GPL-3.0-or-later
// core::UserInterface through Qt widgets and the system clipboard.
#include "kit/QtUserInterface.h"

#include "platform/TextEscape.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace kit {

namespace {

// A name's bytes that are not text reach the user as \xNN, never as the '?' that Qt would make of them.
QString Shown(const std::u16string& text) { return QString::fromStdU16String(platform::ReadableText(text)); }

}  // namespace

// Carries out the core's requests for messages, questions, clipboard text and a save name with
// modal Qt dialogs and the system clipboard. Each dialog takes as its parent the modal dialog now
// open, or else the active window, so that it appears above what the user is working in. The save
// dialog first has its filter and suffix turned into the forms Qt reads.
QWidget* QtUserInterface::Owner() {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = QApplication::activeWindow();
  return owner;
}

void QtUserInterface::Message(const std::u16string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), Shown(text), QMessageBox::Ok, Owner());
  box.exec();
}

bool QtUserInterface::Question(const std::u16string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), Shown(text), QMessageBox::Yes | QMessageBox::No, Owner());
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

void QtUserInterface::SetClipboard(const std::u16string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  if (text.empty()) {
    clipboard->clear();
  } else {
    clipboard->setText(Shown(text));
  }
}

QStringList QtUserInterface::FileDialogFilters(const std::u16string& filter) {
  const QStringList parts = QString::fromStdU16String(filter).split(u'|');
  QStringList filters;
  // Descriptions and patterns alternate; a last description without a pattern is left out.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString pattern = parts[i + 1].trimmed();
    // Qt takes the patterns from the parentheses at the end of a filter.
    if (description.endsWith(u'(' + pattern + u')')) {
      filters << description;
    } else {
      // "Text|*.txt" becomes "Text (*.txt)".
      filters << description + QStringLiteral(" (") + pattern + u')';
    }
  }
  return filters;
}

QString QtUserInterface::FileDialogSuffix(const std::u16string& defaultSuffix) {
  QString suffix = QString::fromStdU16String(defaultSuffix);
  while (suffix.startsWith(u'.')) suffix.remove(0, 1);
  return suffix;
}

std::optional<std::u16string> QtUserInterface::SaveFileName(const std::u16string& defaultSuffix,
                                                            const std::u16string& filter) {
  QFileDialog dialog(Owner());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The overwrite question is the log writer's own.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // Qt appends this when the user types a name without a suffix.
  dialog.setDefaultSuffix(FileDialogSuffix(defaultSuffix));
  dialog.setNameFilters(FileDialogFilters(filter));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  // An accepted dialog without a name is treated like a cancelled one.
  if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
  // Qt returns forward slashes on every platform, so the name is turned into the native form here.
  return QDir::toNativeSeparators(files.front()).toStdU16String();
}

}  // namespace kit
