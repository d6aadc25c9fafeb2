// SPDX-License-Identifier: GPL-3.0-or-later
// Drag data for files leaving the program: only the file list, filled when the drop target asks for it.
#pragma once

#include <QMimeData>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class QObject;

namespace kit {

// The one format offered. Qt turns it into the platform's file-drop format (CF_HDROP on Windows, the XDND file
// list on X11).
inline constexpr char kFileListFormat[] = "text/uri-list";

class FileDragData : public QMimeData {
  Q_OBJECT
public:
  // Supplies the full paths to carry, in list order; called each time the target asks, not when the drag starts.
  using PathSource = std::function<std::vector<std::u16string>()>;

  explicit FileDragData(PathSource paths);

  QStringList formats() const override;

protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
  PathSource m_paths;
};

// A file URL that carries the path exactly: on POSIX the path's own bytes, percent-encoded, so that a name that
// is not UTF-8 reaches the target unchanged.
QUrl FileUrlOf(const std::u16string& path);

// Starts a drag of the paths from the source widget (or other object), allowing only the copy effect; returns
// when the drag has ended, with the action the target took.
Qt::DropAction StartFileDrag(QObject* source, FileDragData::PathSource paths);

}  // namespace kit
