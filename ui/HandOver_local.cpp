// SPDX-License-Identifier: GPL-3.0-or-later
// HandOver through QLocalSocket: a Unix socket in the user's runtime folder, open to the user alone.
#include "ui/HandOver.h"

#include "core/CommandLine.h"
#include "platform/HandOverMessage.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace ui {

namespace {

constexpr int kWaitMs = 5000;

QByteArray Bytes(const std::string& bytes) { return QByteArray(bytes.data(), qsizetype(bytes.size())); }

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
  socket.write(Bytes(platform::HandOverMessage(paths)));
  if (!socket.waitForBytesWritten(kWaitMs)) return false;
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(kWaitMs)) return false;
  }
  return socket.read(1) == QByteArray(1, platform::kHandOverTaken);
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
        constexpr qint64 headerSize = qint64(platform::kHandOverHeaderSize);
        if (socket->bytesAvailable() < headerSize) return;
        const QByteArray header = socket->peek(headerSize);
        const std::optional<std::uint32_t> size = platform::HandOverBodySize(header.toStdString());
        if (!size) {
          socket->abort();
          return;
        }
        if (socket->bytesAvailable() < headerSize + qint64(*size)) return;
        socket->read(headerSize);
        std::vector<std::u16string> paths;
        const bool ok = platform::HandOverBodyPaths(socket->read(qint64(*size)).toStdString(), paths);
        socket->setProperty("done", true);
        const char answer = ok ? platform::kHandOverTaken : platform::kHandOverRefused;
        socket->write(&answer, 1);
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
