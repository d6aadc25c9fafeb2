// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog's frame as the window manager draws it.
#include "kit/DialogFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#if defined(MORVANE2_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace kit {

namespace {

constexpr unsigned kFunctionResize = 2;  // MWM_FUNC_RESIZE
constexpr unsigned kFunctionMove = 4;    // MWM_FUNC_MOVE

void TellWindowManager(QWidget* dialog) {
#if defined(MORVANE2_HAVE_XCB)
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (!atom) return;
  // flags (functions and decorations), functions, decorations (border and title), input mode, status. Qt writes
  // "every function" when no button is wanted, and openbox then draws all three buttons.
  const std::uint32_t hints[5] = {1u | 2u, WindowFunctionsOf(dialog), 2u | 8u, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(dialog->winId()), atom->atom,
                      atom->atom, 32, 5, hints);
  std::free(atom);
  xcb_flush(connection);
#else
  (void)dialog;
#endif
}

class WithoutWindowButtons : public QObject {
public:
  explicit WithoutWindowButtons(QWidget* dialog) : QObject(dialog) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show) {
      TellWindowManager(dialog);
    } else if (event->type() == QEvent::Close && event->spontaneous()) {
      // From the window manager (Alt+F4, its menu): the dialog's own buttons decide how it ends.
      event->ignore();
      return true;
    } else if (event->type() == QEvent::WindowStateChange &&
               (dialog->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
      // Window managers that draw the buttons anyway (openbox keeps them whatever the hints say): a minimised
      // modal dialog would leave the program looking frozen, so the dialog comes back at once.
      QTimer::singleShot(0, dialog, [dialog] {
        dialog->setWindowState(Qt::WindowNoState);
        dialog->raise();
        dialog->activateWindow();
      });
    }
    return false;
  }
};

}  // namespace

unsigned WindowFunctionsOf(const QWidget* dialog) {
  const bool resizable = dialog->minimumSize() != dialog->maximumSize();
  return kFunctionMove | (resizable ? kFunctionResize : 0u);
}

void KeepWithoutWindowButtons(QWidget* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dialog->installEventFilter(new WithoutWindowButtons(dialog));
}

}  // namespace kit
