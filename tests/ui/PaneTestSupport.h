// Fixtures of the pane tests: the main window opened as the program opens it, and small readers of lists.
#pragma once

#include "tests/ui/UiTestSupport.h"
#include "ui/frmMorvane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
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

}  // namespace panetest
