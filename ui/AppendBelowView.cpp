// SPDX-License-Identifier: GPL-3.0-or-later
// Rows appended to a list below what its view shows, told to the view without drawing it anew.
#include "ui/AppendBelowView.h"

#include "ui/RunListModel.h"

#include <QListView>
#include <QScrollBar>

namespace ui {

namespace {

// What the view's screen depends on besides the rows it shows.
struct Screen {
  QSize area;
  bool vertical = false;
  bool horizontal = false;
  int top = 0;
  int left = 0;
  QRect firstRow;
  QRect lastRow;
  bool operator==(const Screen&) const = default;
};

Screen ScreenOf(const QListView& view, int lastRow) {
  const QModelIndex first = view.indexAt(QPoint(0, 0));
  return {view.viewport()->size(),
          view.verticalScrollBar()->isVisible(),
          view.horizontalScrollBar()->isVisible(),
          view.verticalScrollBar()->value(),
          view.horizontalScrollBar()->value(),
          first.isValid() ? view.visualRect(first) : QRect(),
          view.visualRect(view.model()->index(lastRow, 0))};
}

}  // namespace

void FlushAppendedRows(QListView& view, RunListModel& model) {
  QWidget* area = view.viewport();
  const int shown = model.rowCount();
  // The last row shown reaches the bottom of the area: every row after it is out of sight.
  bool below = model.PendingRows() > 0 && shown > 0 && view.isVisible() && view.model() == &model;
  Screen before;
  if (below) {
    before = ScreenOf(view, shown - 1);
    below = before.lastRow.isValid() && before.lastRow.bottom() >= area->height() - 1;
  }
  model.Flush();
  if (!below) return;
  // The layout marks the whole area to be drawn; here nothing in it changes (its scroll bars draw themselves).
  area->setAttribute(Qt::WA_UpdatesDisabled, true);
  view.doItemsLayout();
  area->setAttribute(Qt::WA_UpdatesDisabled, false);
  if (!(ScreenOf(view, shown - 1) == before)) area->update();
}

}  // namespace ui
