// SPDX-License-Identifier: GPL-3.0-or-later
// The hourglass pointer for as long as a command runs, restored however the command ends.
#pragma once

#include <QApplication>
#include <QCursor>

namespace kit {

class WaitCursor {
public:
  WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kit
