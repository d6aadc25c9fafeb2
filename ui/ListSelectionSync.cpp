// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a list view's selection and the selected flags of its core list the same.
#include "ui/ListSelectionSync.h"

#include "ui/RunListModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace ui {

ListSelectionSync::ListSelectionSync(QAbstractItemView* view, RunListModel* model, Flags flags)
    : QObject(view), m_view(view), m_model(model), m_flags(std::move(flags)) {
  connect(model, &RunListModel::selectionFlagChanged, this, &ListSelectionSync::FromList);
  // A reset clears the view's selection; the list may still hold flags.
  connect(model, &QAbstractItemModel::modelReset, this, [this] { FromList(-1); });
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListSelectionSync::FromView);
  FromList(-1);
}

void ListSelectionSync::FromList(int index) {
  if (m_applying) return;  // the flag was set from the view, which already shows it
  QItemSelectionModel* selection = m_view->selectionModel();
  const int rows = m_model->rowCount();
  if (rows != m_flags.count()) return;  // the model is between two notifications; the next one brings it
  m_applying = true;
  if (index >= 0) {
    if (index < rows) {
      selection->select(m_model->index(index),
                        m_flags.selected(index) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    }
  } else {
    // One selection of ranges, not one change per row: SelectAll on a thousand entries stays one repaint.
    QItemSelection ranges;
    int first = -1;
    for (int row = 0; row <= rows; ++row) {
      const bool on = row < rows && m_flags.selected(row);
      if (on && first < 0) first = row;
      if (!on && first >= 0) {
        ranges.select(m_model->index(first), m_model->index(row - 1));
        first = -1;
      }
    }
    selection->select(ranges, QItemSelectionModel::ClearAndSelect);
  }
  m_applying = false;
}

void ListSelectionSync::FromView(const QItemSelection& selected, const QItemSelection& deselected) {
  if (m_applying) return;
  // During a removal the view's rows and the list's entries differ for a moment; both agree again afterwards.
  if (m_model->rowCount() != m_flags.count()) return;
  m_applying = true;
  // Only the rows that changed: a click in a list of a thousand entries touches one or two flags.
  auto apply = [this](const QItemSelection& ranges, bool on) {
    for (const QItemSelectionRange& range : ranges) {
      for (int row = range.top(); row <= range.bottom(); ++row) {
        if (row >= 0 && row < m_flags.count() && m_flags.selected(row) != on) m_flags.setSelected(row, on);
      }
    }
  };
  apply(deselected, false);
  apply(selected, true);
  m_applying = false;
}

}  // namespace ui
