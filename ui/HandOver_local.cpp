// SPDX-License-Identifier: GPL-3.0-or-later
// HandOver through QLocalSocket: a Unix socket in the user's runtime folder, open to the user alone.
#include "ui/HandOver.h"

#include "core/CommandLine.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace ui {

namespace {

// The message: "MV2H", the byte count of what follows (4 bytes, little-endian), then each path's UTF-16 code
// units, little-endian, each path ended by U+0000. The answer: one byte, 'y' when the paths were taken.
const QByteArray kMagic = QByteArrayLiteral("MV2H");
constexpr int kHeaderSize = 8;
// More than a thousand paths of the longest length: the list takes no more anyway.
constexpr quint32 kMostBytes = 64u << 20;
constexpr int kWaitMs = 5000;

void AppendUnit(QByteArray& bytes, char16_t unit) {
  bytes.append(char(unit & 0xff));
  bytes.append(char(unit >> 8));
}

QByteArray Message(const std::vector<std::u16string>& paths) {
  QByteArray body;
  for (const std::u16string& path : paths) {
    for (char16_t unit : path) AppendUnit(body, unit);
    AppendUnit(body, u'\0');
  }
  QByteArray message = kMagic;
  const quint32 size = quint32(body.size());
  for (int shift = 0; shift < 32; shift += 8) message.append(char((size >> shift) & 0xff));
  return message + body;
}

quint32 BodySize(const QByteArray& header) {
  quint32 size = 0;
  for (int i = 0; i < 4; ++i) size |= quint32(quint8(header[4 + i])) << (8 * i);
  return size;
}

// The paths of a whole body; false when it is not a list of paths ended by U+0000.
bool ParseBody(const QByteArray& body, std::vector<std::u16string>& paths) {
  if (body.size() % 2 != 0) return false;
  std::u16string path;
  for (qsizetype i = 0; i < body.size(); i += 2) {
    const char16_t unit = char16_t(quint8(body[i]) | (quint8(body[i + 1]) << 8));
    if (unit == u'\0') {
      if (path.empty()) return false;
      paths.push_back(path);
      path.clear();
    } else {
      path.push_back(unit);
    }
  }
  return path.empty();
}

}  // namespace

QString HandOverAddress() {
  const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty()) return {};
  const QFileInfo info(folder);
  // A folder that others could enter or that is not the user's would let them answer in the window's place.
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  if (!info.isAbsolute() || !info.isDir() || info.isSymLink() || info.ownerId() != ::getuid() ||
      (info.permissions() & others)) {
    return {};
  }
  return folder + QStringLiteral("/morvane2-handover");
}

bool HandOverPaths(const std::u16string& argumentText, const QString& address) {
  if (address.isEmpty()) return false;
  // The argument text holds full paths: relative ones were made absolute in this start's current folder.
  std::vector<std::u16string> paths;
  const bool split = core::CommandLineTokens(argumentText, [&](const std::u16string& token) {
    paths.push_back(token);
    return true;
  });
  // A text the window would refuse is left to this start, which shows the refusal itself.
  if (!split || paths.empty()) return false;

  QLocalSocket socket;
  socket.connectToServer(address);
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write(Message(paths));
  if (!socket.waitForBytesWritten(kWaitMs)) return false;
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(kWaitMs)) return false;
  }
  return socket.read(1) == "y";
}

struct HandOverServer::Impl {
  Receiver receiver;
  QLocalServer server;
};

HandOverServer::HandOverServer(Receiver receiver, QObject* parent) : QObject(parent), m_impl(std::make_unique<Impl>()) {
  m_impl->receiver = std::move(receiver);
  connect(&m_impl->server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = m_impl->server.nextPendingConnection()) {
      // A start that stalls half-way is dropped, so that it cannot hold the window's socket.
      auto* deadline = new QTimer(socket);
      deadline->setSingleShot(true);
      connect(deadline, &QTimer::timeout, socket, &QLocalSocket::abort);
      deadline->start(kWaitMs * 2);
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->property("done").toBool()) return;
        if (socket->bytesAvailable() < kHeaderSize) return;
        const QByteArray header = socket->peek(kHeaderSize);
        const quint32 size = BodySize(header);
        if (!header.startsWith(kMagic) || size > kMostBytes) {
          socket->abort();
          return;
        }
        if (socket->bytesAvailable() < kHeaderSize + qint64(size)) return;
        socket->read(kHeaderSize);
        std::vector<std::u16string> paths;
        const bool ok = ParseBody(socket->read(size), paths);
        socket->setProperty("done", true);
        socket->write(ok ? "y" : "n");
        socket->flush();
        socket->disconnectFromServer();
        if (ok) m_impl->receiver(paths);
      });
    }
  });
}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::Listen(const QString& address) {
  if (address.isEmpty()) return false;
  // Qt makes a socket with access options beside the place and moves it there, over whatever is there: a
  // window that answers is asked first, and only a socket that answers nobody (its window ended without
  // closing it) is replaced.
  QLocalSocket probe;
  probe.connectToServer(address);
  if (probe.waitForConnected(500)) return false;
  QLocalServer::removeServer(address);
  m_impl->server.setSocketOptions(QLocalServer::UserAccessOption);
  return m_impl->server.listen(address);
}

}  // namespace ui
