// SPDX-License-Identifier: GPL-3.0-or-later
// The user interface through Qt: what reaches the clipboard and the message boxes of a name that is not text.
#include "kit/QtUserInterface.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// 日本語 in Shift_JIS as a Linux name carries them: the bytes 93 FA 96 7B 8C EA, each not UTF-8.
const std::u16string kShiftJisName = std::u16string{0xDC93, 0xDCFA, 0xDC96, u'{', 0xDC8C, 0xDCEA} + u".txt";
const QString kReadable = QStringLiteral("\\x93\\xFA\\x96{\\x8C\\xEA.txt");

}  // namespace

class TestQtUserInterface : public QObject {
  Q_OBJECT

private slots:
  void theClipboardHoldsEachByteAsHexNeverAQuestionMark() {
    kit::QtUserInterface ui;
    ui.SetClipboard(u"[ " + kShiftJisName + u" ]\r\n");
    const QString text = QGuiApplication::clipboard()->text();
    QCOMPARE(text, QStringLiteral("[ ") + kReadable + QStringLiteral(" ]\r\n"));
    QVERIFY(!text.contains(u'?'));
  }

  void aMessageShowsTheSameForm() {
    kit::QtUserInterface ui;
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shown = box->text();
      box->accept();
    });
    ui.Message(u"ファイル：" + kShiftJisName);
    QCOMPARE(shown, QStringLiteral("ファイル：") + kReadable);
  }
};

QTEST_MAIN(TestQtUserInterface)
#include "test_QtUserInterface.moc"
