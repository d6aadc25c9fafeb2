// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a list view's selection and the selected flags of the core list it shows the same, both ways.
#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;
class QItemSelection;

namespace ui {

class RunListModel;

// The core list's flags are what the commands and the run read; the view shows them and lets the user change
// them with click, Shift-click and Ctrl-click.
class ListSelectionSync : public QObject {
  Q_OBJECT
public:
  struct Flags {
    std::function<int()> count;
    std::function<bool(int)> selected;
    std::function<void(int, bool)> setSelected;
  };

  // The flags of a core list that has Count, Selected and SetSelected (the target list, the renamed files).
  template <typename List>
  static Flags FlagsOf(List& list) {
    return {[&list] { return list.Count(); }, [&list](int i) { return list.Selected(i); },
            [&list](int i, bool on) { list.SetSelected(i, on); }};
  }

  ListSelectionSync(QAbstractItemView* view, RunListModel* model, Flags flags);

private:
  // A flag of the list changed (index -1: every flag): the view follows.
  void FromList(int index);
  void FromView(const QItemSelection& selected, const QItemSelection& deselected);

  QAbstractItemView* m_view;
  RunListModel* m_model;
  Flags m_flags;
  bool m_applying = false;  // the view is being set from the list
};

}  // namespace ui
