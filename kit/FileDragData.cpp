// SPDX-License-Identifier: GPL-3.0-or-later
// Drag data for files leaving the program.
#include "kit/FileDragData.h"

#include "platform/Text.h"

#include <QDrag>
#include <QList>
#include <QVariant>

namespace kit {

FileDragData::FileDragData(PathSource paths) : m_paths(std::move(paths)) {}

QStringList FileDragData::formats() const { return {QString::fromLatin1(kFileListFormat)}; }

QVariant FileDragData::retrieveData(const QString& mimeType, QMetaType type) const {
  Q_UNUSED(type);
  // An empty value, not an invalid one: for an invalid one QMimeData would make text out of the URLs.
  if (mimeType != QLatin1String(kFileListFormat)) return QByteArray();
  if (!m_paths) return QVariantList();
  // A list of QUrl is what QMimeData::urls() and the byte form of text/uri-list are both made from.
  QVariantList urls;
  for (const auto& path : m_paths()) {
    if (!path.empty()) urls.append(FileUrlOf(path));
  }
  return urls;
}

QUrl FileUrlOf(const std::u16string& path) {
#ifdef _WIN32
  return QUrl::fromLocalFile(QString::fromStdU16String(path));
#else
  const std::string native = platform::NativeFromText(path);
  const QByteArray encoded = QByteArray(native.data(), static_cast<qsizetype>(native.size())).toPercentEncoding("/");
  return QUrl::fromEncoded("file://" + encoded, QUrl::StrictMode);
#endif
}

Qt::DropAction StartFileDrag(QObject* source, FileDragData::PathSource paths) {
  if (!source) return Qt::IgnoreAction;
  // Owned by the source; Qt deletes it once the drag has ended.
  auto* drag = new QDrag(source);
  drag->setMimeData(new FileDragData(std::move(paths)));
  return drag->exec(Qt::CopyAction, Qt::CopyAction);
}

}  // namespace kit
