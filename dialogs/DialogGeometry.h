// SPDX-License-Identifier: GPL-3.0-or-later
// Placing the dialogs' controls at their designed places in twips, message-table texts as QString, and keys.
#pragma once

#include "kit/WindowPosition.h"

#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace dialogs {

inline QString QtText(const std::u16string& text) { return QString::fromStdU16String(text); }

// For the dialogs that neither Enter nor Escape may close: takes the key and tells whether it was one of them.
inline bool SwallowClosingKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return true;
    default: return false;
  }
}

// The design names of the controls as object names, for tests and for finding a control by name.
inline void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls) {
  for (const auto& [control, name] : controls) control->setObjectName(QString::fromLatin1(name));
}

// Puts the control at its designed place. A control whose text needs more height than designed (a larger
// font, or a font drawn taller than the one it was designed with) grows around the middle of its place, up to
// `room` twips, the pitch of its row, so that the caption is not cut and no control covers its neighbour.
inline void PlaceAt(QWidget* control, const QWidget* window, double left, double top, double width, double height,
                    double room = 1e6) {
  const int x = kit::TwipsToPixelsX(left, window);
  const int y = kit::TwipsToPixelsY(top, window);
  const int w = kit::TwipsToPixelsX(width, window);
  const int h = kit::TwipsToPixelsY(height, window);
  const int most = std::max(h, kit::TwipsToPixelsY(room, window));
  const int grown = std::clamp(control->sizeHint().height(), h, most);
  control->setGeometry(x, y - (grown - h) / 2, w, grown);
}

}  // namespace dialogs
