// SPDX-License-Identifier: GPL-3.0-or-later
// HandOver where the toolkit has no local sockets (the static Qt for Windows): every start opens its window.
#include "ui/HandOver.h"

namespace ui {

struct HandOverServer::Impl {};

QString HandOverAddress() { return {}; }

bool HandOverPaths(const std::u16string&, const QString&) { return false; }

HandOverServer::HandOverServer(Receiver, QObject* parent) : QObject(parent) {}
HandOverServer::~HandOverServer() = default;

bool HandOverServer::Listen(const QString&) { return false; }

}  // namespace ui
