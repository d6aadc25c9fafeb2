// SPDX-License-Identifier: GPL-3.0-or-later
// A list view that a drag of files leaves from: a left press on a non-empty list starts it.
#pragma once

#include <QListView>

#include <functional>

namespace ui {

class DragSourceList : public QListView {
  Q_OBJECT
public:
  // Drags enabled: a press on an entry already selected keeps the selection, so that several entries go along.
  explicit DragSourceList(QWidget* parent = nullptr);

  // Runs the drag of a left press on a list with entries, after the view has updated its selection, and returns
  // what the target did; the view forgets the press afterwards (the drag took its release).
  std::function<Qt::DropAction()> runDrag;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  // The drag is the pane's own, started at the press; the view starts none of its own.
  void startDrag(Qt::DropActions supportedActions) override;
};

}  // namespace ui
