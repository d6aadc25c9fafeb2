// SPDX-License-Identifier: GPL-3.0-or-later
// HandOver: a second start gives its files to the window already open, through a socket (on Windows a named
// pipe) of the user's own.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Where the open window listens: a socket in $XDG_RUNTIME_DIR, which must be a folder of this user that no one
// else may enter; on Windows the pipe named after the user's SID and session. Empty where there is none.
QString HandOverAddress();

// Sends the paths of the argument text (split by the command line's rules) to the window listening at the
// address; true once it confirmed taking them.
bool HandOverPaths(const std::u16string& argumentText, const QString& address = HandOverAddress());

// The open window's end: receives the paths of every later start and passes them on, on the user-interface
// thread, in the order they came.
class HandOverServer : public QObject {
  Q_OBJECT
public:
  using Receiver = std::function<void(const std::vector<std::u16string>& paths)>;
  HandOverServer(Receiver receiver, QObject* parent = nullptr);
  ~HandOverServer() override;

  // False where another window already listens there or the socket cannot be made.
  bool Listen(const QString& address = HandOverAddress());

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace ui
