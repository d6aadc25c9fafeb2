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
  QListView::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || !model() || model()->rowCount() == 0) return;
  emit DragRequested();
  setState(NoState);
}

}  // namespace ui
