// SPDX-License-Identifier: GPL-3.0-or-later
// HandOver through the platform's named pipe (Windows, whose Qt has no local sockets): the pipe's thread posts
// what it received to the window's thread.
#include "ui/HandOver.h"

#include "core/CommandLine.h"
#include "platform/HandOverPipe.h"

namespace ui {

namespace {

constexpr int kWaitMs = 5000;

}  // namespace

QString HandOverAddress() { return QString::fromStdU16String(platform::HandOverPipeName()); }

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
  return platform::SendHandOver(address.toStdU16String(), paths, kWaitMs);
}

struct HandOverServer::Impl {
  Receiver receiver;
  platform::HandOverPipe pipe;  // last: its thread ends before the receiver goes
};

HandOverServer::HandOverServer(Receiver receiver, QObject* parent) : QObject(parent), m_impl(std::make_unique<Impl>()) {
  m_impl->receiver = std::move(receiver);
}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::Listen(const QString& address) {
  if (address.isEmpty()) return false;
  // Queued to this object, so that the paths reach the window on its own thread in the order they came; what is
  // still queued when the window goes is dropped with it.
  const int error = m_impl->pipe.Listen(
      address.toStdU16String(),
      [this](std::vector<std::u16string> paths) {
        QMetaObject::invokeMethod(
            this, [this, paths = std::move(paths)] { m_impl->receiver(paths); }, Qt::QueuedConnection);
      },
      kWaitMs);
  return error == 0;
}

}  // namespace ui
