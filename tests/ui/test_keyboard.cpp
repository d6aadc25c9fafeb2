// SPDX-License-Identifier: GPL-3.0-or-later
// The window by keyboard alone: Tab through the panes and the button bar in screen order, F6 and Ctrl+Tab from
// pane to pane, and the preview of the button that has the focus before Space presses it.
#include "ui/frmMorvane.h"

#include "tests/core/JournalHome.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PaneTestSupport.h"
#include "ui/mdiFile.h"
#include "ui/mdiStatus.h"

#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>

using uitest::Harness;
using uitest::Q;

namespace {

QString FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus ? focus->objectName() : QStringLiteral("(none)");
}

// The names the focus passes through, key by key, until it comes back to where it started.
QStringList Round(QWidget* window, int key, Qt::KeyboardModifiers modifiers, int limit = 40) {
  const QString start = FocusName();
  QStringList names;
  for (int i = 0; i < limit; ++i) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key(key), modifiers);
    names << FocusName();
    if (names.back() == start) break;
  }
  return names;
}

struct Fixture {
  Fixture() {
    temp.Write(u"alpha.txt", "a");
    temp.Write(u"beta.txt", "b");
    h.session.targets.ListInAdd(temp.TextOf(u"alpha.txt"));
    h.session.targets.ListInAdd(temp.TextOf(u"beta.txt"));
  }
  coretest::JournalHome home;
  testsupport::TempFolder temp;
  Harness h;
};

}  // namespace

class TestKeyboard : public QObject {
  Q_OBJECT

private slots:
  void tabGoesThroughEveryPaneAndTheButtonBarInScreenOrder() {
    Fixture f;
    auto window = panetest::Open(f.h);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->File()->lstFile->setFocus();
    QCOMPARE(FocusName(), QStringLiteral("lstFile"));
    const QStringList forward = Round(window.get(), Qt::Key_Tab, Qt::NoModifier);
    // Down the left column, then down the right one, then the bar on top, and round again.
    const QStringList bar{"btnExe0", "btnExe1", "btnExe2", "btnExe3", "btnExe4", "btnExe5", "btnExe6"};
    for (const QString& name : bar) QVERIFY2(forward.contains(name), qPrintable(name));
    QVERIFY(forward.indexOf("lstKekka") > forward.indexOf("btnDelAll"));
    QVERIFY(forward.indexOf("lstOutFile") > forward.indexOf("lstKekka"));
    QVERIFY(forward.indexOf("btnExe0") > forward.indexOf("lstOutFile"));
    QCOMPARE(forward.mid(forward.indexOf("btnExe0"), 7), bar);
    QCOMPARE(forward.back(), QStringLiteral("lstFile"));
    // Shift+Tab goes the same way back.
    QStringList backward = Round(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    backward.removeLast();
    std::reverse(backward.begin(), backward.end());
    QStringList forwardWithoutEnd = forward;
    forwardWithoutEnd.removeLast();
    QCOMPARE(backward, forwardWithoutEnd);

    // キャンセル, where it takes the focus (during a run), follows the conversion buttons.
    window->SetCancelEnabled(true);
    window->btnExe[6]->setFocus();
    QTest::keyClick(window->btnExe[6], Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("btnCancel"));
    QTest::keyClick(window->btnCancel, Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("drvDrive"));
    window->SetCancelEnabled(false);
  }

  // F6 and Ctrl+Tab go from group to group, into a pane where its focus was left; with Shift they go back.
  void f6AndCtrlTabMoveBetweenThePanes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("backKey");
    QTest::addColumn<int>("backModifiers");
    QTest::newRow("F6") << int(Qt::Key_F6) << int(Qt::NoModifier) << int(Qt::Key_F6) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+F6") << int(Qt::Key_F6) << int(Qt::ControlModifier) << int(Qt::Key_F6)
                             << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << int(Qt::Key_Backtab)
                              << int(Qt::ControlModifier | Qt::ShiftModifier);
  }
  void f6AndCtrlTabMoveBetweenThePanes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, backKey);
    QFETCH(int, backModifiers);
    Fixture f;
    auto window = panetest::Open(f.h);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->File()->btnDelAll->setFocus();
    const QStringList forward = Round(window.get(), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(forward, (QStringList{"lstKekka", "lstOutFile", "btnExe0", "drvDrive", "filFile", "btnDelAll"}));
    QCOMPARE(window->MdiArea()->activeSubWindow(), static_cast<QMdiSubWindow*>(window->File()));
    const QStringList backward = Round(window.get(), backKey, Qt::KeyboardModifiers(backModifiers));
    QCOMPARE(backward, (QStringList{"filFile", "drvDrive", "btnExe0", "lstOutFile", "lstKekka", "btnDelAll"}));
  }

  // The keyboard user sees what a button would do before pressing it: the focused button's preview, then Space.
  void theFocusedButtonPreviewsAndSpacePressesIt() {
    Fixture f;
    auto window = panetest::Open(f.h);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    ui::mdiFile& pane = *window->File();
    window->Status()->lstKekka->setFocus();
    QTest::keyClick(window->Status()->lstKekka, Qt::Key_F6);  // the renamed-files pane
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("btnExe0"));
    QCOMPARE(pane.PreviewMode(), core::ConvMode::Upper);
    QCOMPARE(pane.lstFile->model()->index(0, 0).data().toString(),
             QStringLiteral("ALPHA.TXT  ←  ") + Q(f.temp.TextOf(u"alpha.txt")));
    QTest::keyClick(window->btnExe[0], Qt::Key_Tab);
    QCOMPARE(pane.PreviewMode(), core::ConvMode::UpperUnlessLfn);
    QTest::keyClick(window->btnExe[1], Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(pane.PreviewMode(), core::ConvMode::Upper);
    QVERIFY(f.temp.Names() == (std::vector<std::u16string>{u"alpha.txt", u"beta.txt"}));  // a look renames nothing
    QTest::keyClick(window->btnExe[0], Qt::Key_Space);
    QVERIFY(f.temp.Names() == (std::vector<std::u16string>{u"ALPHA.TXT", u"BETA.TXT"}));
    // The list is empty now and its buttons off; the focus stays in the frame for the next key (Ctrl+Z).
    QVERIFY(QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() == window.get());
    QVERIFY(window->mnuLogUndo->isEnabled());
  }
};

MORVANE2_UI_TEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
