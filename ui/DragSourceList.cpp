// A list view that a drag of files leaves from.
#include "ui/DragSourceList.h"

#include <QMouseEvent>

namespace ui {

DragSourceList::DragSourceList(QWidget* parent) : QListView(parent) {
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

void DragSourceList::startDrag(Qt::DropActions supportedActions) { Q_UNUSED(supportedActions); }

void DragSourceList::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier) && index.isValid() &&
      selectionModel() && selectionModel()->isSelected(index)) {
    // A Ctrl-press takes a selected entry out at once: with drags on, the view would wait for the release, which
    // the drag started here takes, and the entry could never be taken out with the mouse.
    setFocus(Qt::MouseFocusReason);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::Deselect);
  } else {
    QListView::mousePressEvent(event);
  }
  if (event->button() != Qt::LeftButton || !model() || model()->rowCount() == 0) return;
  emit DragRequested();
  setState(NoState);
}

}  // namespace ui
