// SPDX-License-Identifier: GPL-3.0-or-later
// A list view that a drag of files leaves from.
#include "ui/DragSourceList.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

namespace ui {

DragSourceList::DragSourceList(QWidget* parent) : QListView(parent) {
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

void DragSourceList::startDrag(Qt::DropActions supportedActions) { Q_UNUSED(supportedActions); }

void DragSourceList::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  const bool plainOnOneOfSeveral = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
                                   index.isValid() && selectionModel() && selectionModel()->isSelected(index) &&
                                   selectionModel()->selectedRows().size() > 1;
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier) && index.isValid() &&
      selectionModel() && selectionModel()->isSelected(index)) {
    // A Ctrl-press takes a selected entry out at once: with drags on, the view would wait for the release, which
    // the drag started here takes, and the entry could never be taken out with the mouse.
    setFocus(Qt::MouseFocusReason);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::Deselect);
  } else {
    QListView::mousePressEvent(event);
  }
  if (event->button() != Qt::LeftButton || !model() || model()->rowCount() == 0 || !runDrag) return;
  const QPoint pressedAt = event->globalPosition().toPoint();
  const Qt::DropAction action = runDrag();
  setState(NoState);
  // A plain press on one of several selected entries that carried nothing anywhere and ended where it began was a
  // click: as in the target list, that entry alone stays selected. The view would do so at the release, which the
  // drag took.
  if (plainOnOneOfSeveral && action == Qt::IgnoreAction && selectionModel() &&
      (QCursor::pos() - pressedAt).manhattanLength() < QApplication::startDragDistance()) {
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  }
}

}  // namespace ui
