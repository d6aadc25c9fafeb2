// SPDX-License-Identifier: GPL-3.0-or-later
// Opens a document with the desktop's own program, and tells of a failure when the program does, without waiting.
#pragma once

#include <QString>

#include <functional>

class QObject;
class QUrl;

namespace kit {

// The desktop's opener of documents: xdg-open on Linux and the other Unix desktops; empty on Windows and macOS,
// where the shell's own call opens the document and says at once whether it could.
QString DesktopOpener();

// Opens the local document at the url. With a program, runs it with the document's path and watches its end from
// the event loop (a generic xdg-open may wait until the browser closes, and the window must not wait with it);
// `failed` runs once if the program cannot start or ends with a failure. With none, asks the system's shell.
void OpenDocument(const QUrl& url, const QString& program, QObject* context, std::function<void()> failed);

}  // namespace kit
