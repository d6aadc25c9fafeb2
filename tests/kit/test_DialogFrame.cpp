// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog's frame: the window manager's close request refused, its minimise and maximise undone, the program's
// own close still working, and the functions the dialog allows it.
#include "kit/DialogFrame.h"

#include <QCloseEvent>
#include <QDialog>
#include <QTest>
#include <QWindow>

class TestDialogFrame : public QObject {
  Q_OBJECT

private slots:
  void theWindowManagerCannotCloseOrHideTheDialog() {
    QDialog dialog;
    kit::KeepWithoutWindowButtons(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    // What a close request from the window manager comes to.
    {
      // A close request from the window system reaches the dialog's window as this event does.
      QCloseEvent request;
      QCoreApplication::sendEvent(dialog.windowHandle(), &request);
    }
    QVERIFY(dialog.isVisible());
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
      dialog.setWindowState(state);
      QTRY_COMPARE(dialog.windowState(), Qt::WindowStates(Qt::WindowNoState));
      QVERIFY(dialog.isVisible());
    }
    dialog.close();  // the program's own close
    QVERIFY(!dialog.isVisible());
  }

  void movingAlwaysAndResizingWhereTheDialogCanBeResized() {
    QDialog fixed;
    fixed.setFixedSize(200, 100);
    QCOMPARE(kit::WindowFunctionsOf(&fixed), 4u);
    QDialog resizable;
    QCOMPARE(kit::WindowFunctionsOf(&resizable), 4u | 2u);
  }
};

QTEST_MAIN(TestDialogFrame)
#include "test_DialogFrame.moc"
