// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures of the pane tests: the main window opened as the program opens it, and small readers of lists.
#pragma once

#include "tests/ui/UiTestSupport.h"
#include "ui/PaneWindow.h"
#include "ui/frmMorvane.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace panetest {

// Loads and shows the frame; the panes are then shown as at the first activation.
template <typename AnyHarness>
std::unique_ptr<ui::frmMorvane> Open(AnyHarness& h) {
  auto window = std::make_unique<ui::frmMorvane>(h.session);
  if (window->MDIForm_Load() != ui::frmMorvane::LoadResult::Windowed) qWarning("the window did not load");
  window->show();
  return window;
}

inline QStringList L(const std::vector<std::u16string>& texts) {
  QStringList list;
  for (const auto& text : texts) list << QString::fromStdU16String(text);
  return list;
}

// What a list view shows, row by row.
inline QStringList Shown(const QAbstractItemView* view) {
  QStringList rows;
  for (int i = 0; i < view->model()->rowCount(); ++i) rows << view->model()->index(i, 0).data().toString();
  return rows;
}

// Rows selected in the view, in order.
inline std::vector<int> SelectedRows(const QAbstractItemView* view) {
  std::vector<int> rows;
  for (int i = 0; i < view->model()->rowCount(); ++i) {
    if (view->selectionModel()->isRowSelected(i, QModelIndex())) rows.push_back(i);
  }
  return rows;
}

// The pointer the program shows now: the wait pointer while a command runs, nothing otherwise.
inline bool Hourglass() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

// A recording user interface that also notes whether the hourglass was up when each message came.
class PointerUi : public testsupport::RecordingUi {
public:
  void Message(const std::u16string& text) override {
    hourglassAtMessage.push_back(Hourglass());
    RecordingUi::Message(text);
  }
  std::vector<bool> hourglassAtMessage;
};

// The harness with that user interface.
struct PointerHarness {
  PointerUi ui;
  uitest::RecordingSettings settings;
  core::Session session{ui, settings};
};

// Runs the action once the next modal window is up.
inline void OnModal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      action(modal);
    } else {
      OnModal(action);
    }
  });
}

// Presses the right button on a surface of the pane, named by its object name or, for the pane's background,
// by `background`; whether the pop-up opened, or nothing when there is no such surface. The background is pressed
// at its bottom right corner, in the 60-twip margin beside every control.
inline std::optional<bool> RightPressOpensPopUp(ui::PaneWindow& pane, const QString& surface,
                                                const QString& background) {
  QWidget* target = surface == background ? pane.Client() : pane.findChild<QWidget*>(surface);
  if (!target) return std::nullopt;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
  const QPoint at = target == pane.Client() ? QPoint(target->width() - 2, target->height() - 2) : QPoint(4, 4);
  QTest::mousePress(target, Qt::RightButton, {}, at);
  const bool opened = pane.mnuPopup->isVisible();
  pane.mnuPopup->hide();
  QTest::mouseRelease(target, Qt::RightButton, {}, at);
  return opened;
}

}  // namespace panetest
