// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: its texts, colours and places, how it closes, and the place it keeps.
#include "dialogs/frmAbout.h"

#include "core/Options.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "kit/OptionsFont.h"
#include "tests/ui/UiTestSupport.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

using uitest::Harness;
using uitest::Q;

namespace {

// Drives the About dialog on a session whose settings and user interface the test can reach.
// Loaded builds harness and dialog but does not call LoadWindow, so a test can first store
// settings that the load reads. LoadWindow fills in texts and position, a click or key ends the
// showing, and UnloadWindow writes the position back to the settings. Distances are given in twips
// and converted for the dialog before they are compared with pixels.
struct Loaded {
  Harness h;
  // Declared after h, whose session it takes, so it is built later and destroyed earlier.
  dialogs::frmAbout about{h.session};
  Loaded() { h.session.options = core::DefaultOptions(); }
};

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot it is named after.
class TestFrmAbout : public QObject {
  Q_OBJECT

private slots:
  void textsAndColours() {
    Loaded l;
    QVERIFY(l.about.LoadWindow());
    const dialogs::frmAbout& a = l.about;
    QCOMPARE(a.windowTitle(), Q(resMorvane::ResText(7000)));
    QCOMPARE(a.lblAboutProgName->text(), QStringLiteral("Morvane2 for Win32"));
    QCOMPARE(a.lblAboutVersion->text(), QStringLiteral("Ver.1.02"));
    QCOMPARE(a.lblAboutTitle->text(), Q(resMorvane::ResText(7001)));
    QCOMPARE(a.txtTorvelMail->text(), Q(resAll::ResText(7003)));
    QCOMPARE(a.txtMail->text(), Q(resAll::ResText(7004)));
    QCOMPARE(a.txtHttp->text(), Q(resAll::ResText(7005)));
    QCOMPARE(a.btnOK->text(), QStringLiteral("Ok"));
    // The licence and the Qt the program runs on, on the row added below the designed ones.
    QCOMPARE(a.lblAboutLicence->text(), QStringLiteral("GPL-3.0-or-later・Qt %1 使用").arg(qVersion()));
    QCOMPARE(a.lblAboutProgName->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(a.lblAboutVersion->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    QCOMPARE(a.lblAboutTitle->palette().color(QPalette::WindowText), QColor(128, 64, 64));
    QCOMPARE(a.lblAboutName->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    for (QLineEdit* line : {a.txtTorvelMail, a.txtMail, a.txtHttp}) {
      QVERIFY(line->isReadOnly());
      QCOMPARE(line->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
      // The fields' ground is compared with the dialog's own button colour, not with a fixed
      // value, since the palette depends on the desktop.
      QCOMPARE(line->palette().color(QPalette::Base), a.palette().color(QPalette::Button));
    }
    // No close, minimise or maximise button, no system menu.
    const Qt::WindowFlags flags = a.windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
  }

  // A close request from the window manager is refused; the dialog's button ends it.
  void onlyItsButtonEndsIt() {
    Loaded l;
    QVERIFY(l.about.LoadWindow());
    l.about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l.about));
    {
      // A close request from the window system reaches the dialog's window as this event does.
      QCloseEvent request;
      // sendEvent returns after the event has been handled, so the check can follow at once.
      // windowHandle() is null until the dialog has a native window, which is why it is shown
      // first.
      QCoreApplication::sendEvent(l.about.windowHandle(), &request);
    }
    QVERIFY(l.about.isVisible());
    l.about.btnOK->click();
    QVERIFY(!l.about.isVisible());
  }

  void places_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("imgAbout") << "imgAbout" << QRect(120, 0, 480, 480);
    QTest::newRow("lblAboutProgName") << "lblAboutProgName" << QRect(120, 120, 4455, 255);
    QTest::newRow("lblAboutVersion") << "lblAboutVersion" << QRect(120, 360, 4455, 255);
    QTest::newRow("lblAboutTitle") << "lblAboutTitle" << QRect(120, 600, 4455, 255);
    // Starts further right than the other labels but ends with them: 2040 + 2535 = 120 + 4455 =
    // 4575.
    QTest::newRow("lblAboutName") << "lblAboutName" << QRect(2040, 840, 2535, 255);
    QTest::newRow("txtTorvelMail") << "txtTorvelMail" << QRect(120, 1080, 4455, 285);
    QTest::newRow("txtMail") << "txtMail" << QRect(120, 1440, 4455, 285);
    QTest::newRow("txtHttp") << "txtHttp" << QRect(120, 1800, 4455, 285);
    QTest::newRow("btnOK") << "btnOK" << QRect(120, 2160, 4455, 375);
    QTest::newRow("lblAboutLicence") << "lblAboutLicence" << QRect(120, 2580, 4455, 255);
  }
  void places() {
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    Loaded l;
    QVERIFY(l.about.LoadWindow());
    // A larger font changes no place.
    l.h.session.options.Font_Size = 14;
    l.about.SetFontData();
    auto* widget = l.about.findChild<QWidget*>(control);
    QVERIFY(widget);
    const QWidget* a = &l.about;
    QCOMPARE(widget->geometry(), QRect(kit::TwipsToPixelsX(twips.x(), a), kit::TwipsToPixelsY(twips.y(), a),
                                       kit::TwipsToPixelsX(twips.width(), a), kit::TwipsToPixelsY(twips.height(), a)));
    if (control != u"imgAbout") QCOMPARE(widget->font().pointSize(), 14);
    // The designed 4695 x 2625, one licence row higher.
    QCOMPARE(l.about.size(), QSize(kit::TwipsToPixelsX(4695, a), kit::TwipsToPixelsY(2625 + 255, a)));
  }

  void itCloses_data() {
    QTest::addColumn<int>("key");  // 0: a click on the button
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("click") << 0;
  }
  void itCloses() {
    QFETCH(int, key);
    Loaded l;
    QVERIFY(l.about.LoadWindow());
    bool shownModal = false;
    // Queued before exec(), which returns when the dialog closes; the lambda runs inside its event
    // loop and has to read the modal state before it closes the dialog.
    QTimer::singleShot(0, &l.about, [&] {
      shownModal = QApplication::activeModalWidget() == &l.about;
      if (key == 0) {
        l.about.btnOK->click();
      } else {
        QTest::keyClick(&l.about, Qt::Key(key));
      }
    });
    l.about.exec();
    QVERIFY(shownModal);
    QVERIFY(!l.about.isVisible());
  }

  void itKeepsItsPlace() {
    Loaded l;
    // The settings have to be there before LoadWindow, which reads the position from them.
    l.h.Put(u"About_Left", u"2500");
    l.h.Put(u"About_Top", u"1500");
    QVERIFY(l.about.LoadWindow());
    QCOMPARE(l.about.pos(), QPoint(kit::TwipsToPixelsX(2500, &l.about), kit::TwipsToPixelsY(1500, &l.about)));
    QTimer::singleShot(0, &l.about, [&] {
      l.about.move(kit::TwipsToPixelsX(3000, &l.about), kit::TwipsToPixelsY(2100, &l.about));
      l.about.btnOK->click();
    });
    l.about.exec();
    QPoint shownAt;
    // The second showing of the same loaded dialog must open where the first was left, without a
    // new load.
    QTimer::singleShot(0, &l.about, [&] {
      shownAt = l.about.pos();
      l.about.btnOK->click();
    });
    l.about.exec();
    QCOMPARE(shownAt, QPoint(kit::TwipsToPixelsX(3000, &l.about), kit::TwipsToPixelsY(2100, &l.about)));
    l.about.UnloadWindow();
    // Stored in twips again. At 96 dpi a pixel is 15 twips, so 3000 and 2100 are exactly 200 and
    // 140 pixels and come back without rounding loss.
    QCOMPARE(l.h.Get(u"About_Left"), QStringLiteral("3000"));
    QCOMPARE(l.h.Get(u"About_Top"), QStringLiteral("2100"));
  }

  // The text x cannot be read as a number: LoadWindow reports that by returning false and shows no
  // message.
  void aPlaceThatIsNoNumberFailsTheLoadQuietly() {
    Loaded l;
    l.h.Put(u"About_Top", u"x");
    QVERIFY(!l.about.LoadWindow());
    QVERIFY(l.h.ui.messages.empty());
  }
};

MORVANE2_UI_TEST_MAIN(TestFrmAbout)
#include "test_frmAbout.moc"
