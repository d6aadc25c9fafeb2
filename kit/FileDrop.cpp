// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped from other programs.
#include "kit/FileDrop.h"

#include "core/TargetList.h"
#include "platform/Text.h"

#include <QDir>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

namespace kit {

bool IsLocalFileUrl(const QUrl& url) {
  if (!url.isValid() || !url.isLocalFile()) return false;
#ifdef _WIN32
  return true;  // a host gives a UNC path, which the target list passes over
#else
  const QString host = url.host();
  return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
         host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
#endif
}

std::u16string PathOfFileUrl(const QUrl& url) {
#ifdef _WIN32
  return QDir::toNativeSeparators(url.toLocalFile()).toStdU16String();
#else
  // toLocalFile() would go through a QString and lose every byte that is not UTF-8.
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  return platform::TextFromNative(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
#endif
}

std::optional<std::vector<std::u16string>> DroppedPaths(const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty()) return std::nullopt;
  std::vector<std::u16string> paths;
  paths.reserve(static_cast<std::size_t>(urls.size()));
  for (const QUrl& url : urls) {
    // One foreign URL rejects the whole drop: two local files and a web link give nothing, not two
    // paths.
    if (!IsLocalFileUrl(url)) return std::nullopt;
    paths.push_back(PathOfFileUrl(url));
  }
  return paths;
}

// The drag is judged by the same full conversion as the drop, so both accept the same data.
bool OffersLocalFiles(const QMimeData* data) { return DroppedPaths(data).has_value(); }

bool AddDroppedFiles(const QMimeData* data, core::TargetList& targets) {
  const auto paths = DroppedPaths(data);
  if (!paths) return false;
  const core::TargetList::Adding adding(targets);
  for (const auto& path : *paths) {
    if (!targets.Gaibu_ListInAdd(path)) return false;
  }
  return true;
}

}  // namespace kit
