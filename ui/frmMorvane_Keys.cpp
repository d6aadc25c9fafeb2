// SPDX-License-Identifier: GPL-3.0-or-later
// frmMorvane: the keyboard's way through the frame: Tab through the button bar and the panes in screen order,
// F6 and Ctrl+Tab from pane to pane.
#include "ui/frmMorvane.h"

#include "ui/PaneWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace ui {

namespace {

bool TakesTab(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled();
}

}  // namespace

std::vector<QWidget*> frmMorvane::FocusGroups() const {
  // Screen order: the button bar above the panes; the panes down the left column, then down the right one.
  std::vector<QWidget*> groups{pnlMorvane};
  for (PaneWindow* pane : Panes()) {
    if (pane && pane->isVisible()) groups.push_back(pane);
  }
  return groups;
}

std::vector<QWidget*> frmMorvane::TabStops(QWidget* group) const {
  std::vector<QWidget*> stops;
  if (group == pnlMorvane) {
    // The conversion buttons left to right, then キャンセル, whatever order they were made in.
    for (QPushButton* button : btnExe) {
      if (TakesTab(button)) stops.push_back(button);
    }
    if (TakesTab(btnCancel)) stops.push_back(btnCancel);
    return stops;
  }
  // A pane's own tab order, as its focus chain holds it.
  for (QWidget* widget = group->nextInFocusChain(); widget && widget != group; widget = widget->nextInFocusChain()) {
    if (group->isAncestorOf(widget) && TakesTab(widget) &&
        std::find(stops.begin(), stops.end(), widget) == stops.end()) {
      stops.push_back(widget);
    }
  }
  return stops;
}

int frmMorvane::FocusGroupOf(const QWidget* widget) const {
  const std::vector<QWidget*> groups = FocusGroups();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (widget && (groups[i] == widget || groups[i]->isAncestorOf(widget))) return static_cast<int>(i);
  }
  return -1;
}

bool frmMorvane::FocusStop(QWidget* stop, Qt::FocusReason reason) {
  if (!stop) return false;
  const int group = FocusGroupOf(stop);
  const std::vector<QWidget*> groups = FocusGroups();
  if (group > 0) m_mdiArea->setActiveSubWindow(static_cast<PaneWindow*>(groups[group]));
  stop->setFocus(reason);
  return true;
}

bool frmMorvane::MoveFocus(bool next) {
  // Every stop of the frame in one ring: the bar's, then each pane's.
  std::vector<QWidget*> ring;
  for (QWidget* group : FocusGroups()) {
    for (QWidget* stop : TabStops(group)) ring.push_back(stop);
  }
  if (ring.empty()) return false;
  const QWidget* focus = QApplication::focusWidget();
  const auto at = std::find(ring.begin(), ring.end(), focus);
  const int n = static_cast<int>(ring.size());
  int index = 0;
  if (at != ring.end()) {
    index = (static_cast<int>(at - ring.begin()) + (next ? 1 : n - 1)) % n;
  } else if (!next) {
    index = n - 1;
  }
  return FocusStop(ring[index], next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool frmMorvane::MovePane(bool next) {
  const std::vector<QWidget*> groups = FocusGroups();
  const int n = static_cast<int>(groups.size());
  const int from = FocusGroupOf(QApplication::focusWidget());
  // The next group with a stop: a bar whose buttons are all off (an empty list) is passed over.
  for (int step = 1; step <= n; ++step) {
    const int group = from < 0 ? (next ? step - 1 : n - step) : (from + (next ? step : n * step - step)) % n;
    const std::vector<QWidget*> stops = TabStops(groups[group]);
    if (stops.empty()) continue;
    // Back into a pane where its focus was left, as a click on its title does.
    QWidget* last = m_groupFocus.value(groups[group]);
    const bool lastIsStop = std::find(stops.begin(), stops.end(), last) != stops.end();
    return FocusStop(lastIsStop ? last : stops.front(), Qt::OtherFocusReason);
  }
  return false;
}

bool frmMorvane::focusNextPrevChild(bool next) { return MoveFocus(next); }

void frmMorvane::CreateKeys() {
  // Window-wide keys: they work wherever the focus is in the frame, and not while a dialog is open.
  auto key = [this](QKeySequence sequence, bool next) {
    auto* shortcut = new QShortcut(sequence, this);
    connect(shortcut, &QShortcut::activated, this, [this, next] { MovePane(next); });
  };
  key(QKeySequence(Qt::Key_F6), true);
  key(QKeySequence(Qt::SHIFT | Qt::Key_F6), false);
  key(QKeySequence(Qt::CTRL | Qt::Key_Tab), true);
  // Ctrl+F6 is the next document window where several share one frame (Windows' own MDI windows).
  key(QKeySequence(Qt::CTRL | Qt::Key_F6), true);
  key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), false);
  // Shift turns Tab into Backtab on most systems; both spellings are taken.
  key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false);
  key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), false);
  // Where the focus was last in each group, for the way back into it.
  m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    const int group = FocusGroupOf(now);
    if (group >= 0) m_groupFocus[FocusGroups()[group]] = now;
  });
}

}  // namespace ui
