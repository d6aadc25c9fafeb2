// SPDX-License-Identifier: GPL-3.0-or-later
// Opens a document with the desktop's own program, and tells of a failure when the program does.
#include "kit/DocumentOpener.h"

#include <QDesktopServices>
#include <QObject>
#include <QProcess>
#include <QUrl>

namespace kit {

QString DesktopOpener() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  return {};
#else
  return QStringLiteral("xdg-open");
#endif
}

void OpenDocument(const QUrl& url, const QString& program, QObject* context, std::function<void()> failed) {
  if (program.isEmpty()) {
    // ShellExecute (Windows) and Launch Services (macOS) answer once the document is handed to its program.
    if (!QDesktopServices::openUrl(url)) failed();
    return;
  }
  auto* process = new QProcess(context);
  process->setProgram(program);
  process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
  // Nobody reads what the opener or the browser it starts writes: a full pipe must not stop them.
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
    // A crash or a failed wait ends in finished() too; only a start that never happened ends here.
    if (error != QProcess::FailedToStart) return;
    failed();
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::finished, process, [process, failed](int exitCode, QProcess::ExitStatus status) {
    if (status != QProcess::NormalExit || exitCode != 0) failed();
    process->deleteLater();
  });
  process->start();
}

}  // namespace kit
