// The preview of a conversion in the target list, on real files: every outcome of the plan as the list shows it,
// pointer and focus starting and ending it, a press that still runs at once, and a long list planned lazily.
#include "ui/frmMorvane.h"

#include "tests/support/TempFolder.h"
#include "tests/ui/PaneTestSupport.h"
#include "ui/mdiFile.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QListView>
#include <QPushButton>

using uitest::Harness;
using uitest::Q;

namespace {

const std::u16string kTemp = u".Tmpらりぃ";

// Sends the events a pointer or the keyboard focus gives a button.
void Send(QWidget* widget, QEvent::Type type) {
  if (type == QEvent::Enter) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(widget, &event);
  } else if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
  } else {
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
  }
}

QString Row(const ui::mdiFile& pane, int row, int role = Qt::DisplayRole) {
  const QVariant value = pane.lstFile->model()->index(row, 0).data(role);
  if (role == Qt::ForegroundRole) return value.isValid() ? value.value<QColor>().name() : QString();
  return value.toString();
}

}  // namespace

class TestPreview : public QObject {
  Q_OBJECT

private slots:
  // One row per outcome: the files on disk, the entries of the list, the button, what each row shows (the new
  // name, or "✕ " and the reason, beside the path) and how it is drawn.
  void everyOutcomeIsShown_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("shown");  // "%1" stands for the entry's path
    QTest::addColumn<QStringList>("drawn");  // "plain", "dimmed" or "failure"
    const QString red = QStringLiteral("failure");
    QTest::newRow("rename") << QStringList{"readme.txt"} << QStringList{"readme.txt"} << 0
                            << QStringList{"README.TXT  ←  %1"} << QStringList{"plain"};
    QTest::newRow("unchanged") << QStringList{"README.TXT"} << QStringList{"README.TXT"} << 0 << QStringList{"%1"}
                               << QStringList{"dimmed"};
    QTest::newRow("lfn rule") << QStringList{"Long File Name.txt"} << QStringList{"Long File Name.txt"} << 1
                              << QStringList{"✕ ＬＦＮの為変更しません  ←  %1"} << QStringList{red};
    QTest::newRow("no 8.3 name") << QStringList{"a b.txt"} << QStringList{"a b.txt"} << 4
                                 << QStringList{"✕ ８＋３形式の名前になりません  ←  %1"} << QStringList{red};
    QTest::newRow("no short name") << QStringList{"Long File Name.txt"} << QStringList{"Long File Name.txt"} << 3
                                   << QStringList{"✕ 短いファイル名がありません  ←  %1"} << QStringList{red};
    QTest::newRow("taken by another file") << QStringList{"taken.txt", "TAKEN.TXT"} << QStringList{"taken.txt"} << 0
                                           << QStringList{"✕ 同じ名前のファイルがあります  ←  %1"} << QStringList{red};
    QTest::newRow("taken in the run") << QStringList{"dup.txt", "DUP.txt"} << QStringList{"dup.txt", "DUP.txt"} << 0
                                      << QStringList{"DUP.TXT  ←  %1", "✕ 前の対象ファイルと同じ名前になります  ←  %1"}
                                      << QStringList{"plain", red};
    const QString longName = QString(84, u'a') + QStringLiteral(".txt");
    QTest::newRow("too long") << QStringList{longName} << QStringList{longName} << 5
                              << QStringList{"✕ 名前が長すぎます  ←  %1"} << QStringList{red};
    QTest::newRow("no valid name") << QStringList{"．．"} << QStringList{"．．"} << 6
                                   << QStringList{"✕ 有効な名前になりません  ←  %1"} << QStringList{red};
    const QString temporary = QStringLiteral("File_02845.Txt") + Q(kTemp);
    QTest::newRow("temporary name") << QStringList{temporary} << QStringList{temporary} << 0
                                    << QStringList{"✕ 中断された実行の一時ファイル名です  ←  %1"} << QStringList{red};
    QTest::newRow("file gone") << QStringList{} << QStringList{"gone.txt"} << 0
                               << QStringList{"✕ ファイルがありません  ←  %1"} << QStringList{red};
  }
  void everyOutcomeIsShown() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, entries);
    QFETCH(int, button);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, drawn);
#ifdef _WIN32
    // Windows holds no two names that differ only in letter case and limits a name to 255 UTF-16 units, not
    // bytes; Wine makes up a short name for every long one.
    const QByteArray tag = QTest::currentDataTag();
    if (tag == "no short name" || tag == "taken by another file" || tag == "too long") QSKIP("a POSIX fixture");
#endif
    testsupport::TempFolder temp;
    for (const QString& name : files) temp.Write(name.toStdU16String(), "content of " + name.toStdString());
    const auto before = temp.Contents();
    Harness h;
    for (const QString& name : entries) h.session.targets.ListInAdd(temp.TextOf(name.toStdU16String()));
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    QStringList plain;
    for (int row = 0; row < entries.size(); ++row) plain << Row(pane, row);

    Send(window->btnExe[button], QEvent::Enter);
    QCOMPARE(pane.PreviewMode(), core::ConvModeFromIndex(button));
    const QString dimmed = pane.lstFile->palette().color(QPalette::Disabled, QPalette::Text).name();
    for (int row = 0; row < entries.size(); ++row) {
      QCOMPARE(Row(pane, row), shown[row].arg(plain[row]));
      const QString colour = Row(pane, row, Qt::ForegroundRole);
      if (drawn[row] == u"plain") QCOMPARE(colour, QString());
      if (drawn[row] == u"dimmed") QCOMPARE(colour, dimmed);
      if (drawn[row] == u"failure") QVERIFY(!colour.isEmpty() && colour != dimmed);
    }
    Send(window->btnExe[button], QEvent::Leave);
    for (int row = 0; row < entries.size(); ++row) QCOMPARE(Row(pane, row), plain[row]);
    QVERIFY(!pane.PreviewMode());
    QVERIFY(temp.Contents() == before);  // a preview touches no file
  }

  // A repair's preview shows its refusals with their reasons: a name that reads as Japanese with its mended
  // reading, one without an exact round trip.
  void theRepairsPreviewTheirRefusals() {
    testsupport::TempFolder temp;
    const std::u16string garbled = u"\u7E3A\u8599\u00A7\u7E67\u8599\u2234\u7E67\u8599\u2103";  // こじんえんぎ
    for (const std::u16string& name : {garbled, std::u16string(u"蝸角"), std::u16string(u"\u8734\u5910\u222A")}) {
      temp.Write(name, "content");
    }
    Harness h;
    for (const std::u16string& name : {garbled, std::u16string(u"蝸角"), std::u16string(u"\u8734\u5910\u222A")}) {
      h.session.targets.ListInAdd(temp.TextOf(name));
    }
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    QStringList plain;
    for (int row = 0; row < 3; ++row) plain << Row(pane, row);
    pane.ShowPreview(core::ConvMode::MojibakeRepair);
    QCOMPARE(Row(pane, 0), QStringLiteral("こじんえんぎ  ←  ") + plain[0]);
    QCOMPARE(Row(pane, 1), QStringLiteral("✕ このままで日本語として読めます（修復すると「\u55CAp」）  ←  ") + plain[1]);
    QCOMPARE(Row(pane, 2), QStringLiteral("✕ Shift_JISに戻すと別の名前になります  ←  ") + plain[2]);
  }

  // The focus previews as the pointer does; the pointer wins while both are on buttons; the press runs at once,
  // shows the plain list while it runs, and the rest is previewed again while the pointer stays.
  void focusPointerAndPress() {
#ifdef _WIN32
    QSKIP("the fixture needs b.txt and B.TXT side by side, which Windows cannot hold");
#endif
    testsupport::TempFolder temp;
    temp.Write(u"a.txt", "a");
    temp.Write(u"b.txt", "b");
    temp.Write(u"B.TXT", "B");
    Harness h;
    h.session.targets.ListInAdd(temp.TextOf(u"a.txt"));
    h.session.targets.ListInAdd(temp.TextOf(u"b.txt"));
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    Send(window->btnExe[2], QEvent::FocusIn);
    QCOMPARE(pane.PreviewMode(), core::ConvMode::Lower);
    Send(window->btnExe[0], QEvent::Enter);
    QCOMPARE(pane.PreviewMode(), core::ConvMode::Upper);
    Send(window->btnExe[0], QEvent::Leave);
    QCOMPARE(pane.PreviewMode(), core::ConvMode::Lower);
    Send(window->btnExe[2], QEvent::FocusOut);
    QVERIFY(!pane.PreviewMode());

    Send(window->btnExe[0], QEvent::Enter);
    QStringList shownDuringRun;
    const int subscription = h.session.log.Subscribe([&](const core::ListChange&) {
      if (pane.lstFile->model()->rowCount() > 0) shownDuringRun << Row(pane, 0);
    });
    window->btnExe[0]->click();
    h.session.log.Unsubscribe(subscription);
    QVERIFY(!shownDuringRun.isEmpty());
    for (const QString& text : shownDuringRun) QVERIFY2(!text.contains(u'←'), qPrintable(text));
    // b.txt could not become B.TXT and stays; the pointer still rests on 大文字.
    QCOMPARE(h.session.targets.Count(), 1);
    QCOMPARE(pane.PreviewMode(), core::ConvMode::Upper);
    QCOMPARE(Row(pane, 0), QStringLiteral("✕ 同じ名前のファイルがあります  ←  ") + Q(temp.TextOf(u"b.txt")));
    QCOMPARE(temp.Contents().size(), std::size_t(3));
  }

  // A thousand entries: a preview plans what the list shows and the rows above it, not the whole list.
  void aLongListIsPlannedForTheRowsShown() {
    testsupport::TempFolder temp;
    Harness h;
    for (int i = 0; i < 1000; ++i) {
      const std::u16string name = u"f" + QString::number(i).rightJustified(4, u'0').toStdU16String() + u".txt";
      temp.Write(name, "x");
      h.session.targets.ListInAdd(temp.TextOf(name));
    }
    auto window = panetest::Open(h);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ui::mdiFile& pane = *window->File();
    Send(window->btnExe[0], QEvent::Enter);
    pane.lstFile->viewport()->repaint();
    QVERIFY(pane.PreviewPlanned() > 0);
    QVERIFY2(pane.PreviewPlanned() < 100, qPrintable(QString::number(pane.PreviewPlanned())));
    pane.lstFile->scrollToBottom();
    pane.lstFile->viewport()->repaint();
    QCOMPARE(pane.PreviewPlanned(), 1000);
    QCOMPARE(Row(pane, 999), QStringLiteral("F0999.TXT  ←  ") + Q(temp.TextOf(u"f0999.txt")));
  }
};

MORVANE2_UI_TEST_MAIN(TestPreview)
#include "test_preview.moc"
