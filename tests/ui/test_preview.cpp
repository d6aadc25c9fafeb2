// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of a conversion in the target list, on real files: every outcome of the plan as the list shows it,
// pointer and focus starting and ending it, a press that still runs at once, and a long list planned lazily.
#include "ui/frmMorvane.h"

#include "platform/FileSystem.h"
#include "tests/support/ForwardingFs.h"
#include "tests/core/JournalHome.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PaneTestSupport.h"
#include "ui/mdiFile.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QListView>
#include <QPushButton>

#include <filesystem>
#ifndef _WIN32
#include "tests/platform/ReadOnlyFolder.h"
#endif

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
                                   << QStringList{"✕ ショートファイル名がありません  ←  %1"} << QStringList{red};
    QTest::newRow("taken by another file")
        << QStringList{"taken.txt", "TAKEN.TXT"} << QStringList{"taken.txt"} << 0
        << QStringList{"✕ 同じ名前のファイルが既にあります  ←  %1"} << QStringList{red};
    QTest::newRow("taken in the run") << QStringList{"dup.txt", "DUP.txt"} << QStringList{"dup.txt", "DUP.txt"} << 0
                                      << QStringList{"DUP.TXT  ←  %1",
                                                     "✕ 先に変更する対象ファイルと同じ名前になります  ←  %1"}
                                      << QStringList{"plain", red};
    const QString longName = QString(84, u'a') + QStringLiteral(".txt");
    QTest::newRow("too long") << QStringList{longName} << QStringList{longName} << 5
                              << QStringList{"✕ 名前が長すぎます  ←  %1"} << QStringList{red};
    QTest::newRow("no valid name") << QStringList{"．．"} << QStringList{"．．"} << 6
                                   << QStringList{"✕ 正しいファイル名になりません  ←  %1"} << QStringList{red};
    const QString temporary = QStringLiteral("File_02845.Txt") + Q(kTemp);
    QTest::newRow("temporary name") << QStringList{temporary} << QStringList{temporary} << 0
                                    << QStringList{"✕ 中断された変換の一時ファイル名のため変換しません  ←  %1"}
                                    << QStringList{red};
    QTest::newRow("file gone") << QStringList{} << QStringList{"gone.txt"} << 0
                               << QStringList{"✕ ファイルが見つかりません  ←  %1"} << QStringList{red};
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

  // A folder that takes no rename (a read-only mount, a folder without write permission, another user's file in
  // a sticky folder) is shown with its reason before anything is tried. The folder's answer comes from a
  // stand-in: the window test may run as root, whom no permission stops.
  void aFolderThatTakesNoRenameShowsWhy_data() {
    QTest::addColumn<int>("access");
    QTest::addColumn<QString>("shown");
    QTest::newRow("read-only folder") << static_cast<int>(platform::RenameAccess::FolderReadOnly)
                                      << QStringLiteral("✕ 書き込みできないフォルダのため変更できません  ←  %1");
    QTest::newRow("another user's file") << static_cast<int>(platform::RenameAccess::OtherUsersFile)
                                         << QStringLiteral("✕ 他のユーザーのファイルのため変更できません  ←  %1");
  }
  void aFolderThatTakesNoRenameShowsWhy() {
    QFETCH(int, access);
    QFETCH(QString, shown);
    testsupport::TempFolder temp;
    temp.Write(u"ro_a.txt", "precious");
    struct NoRename : testsupport::ForwardingFs {
      platform::RenameAccess answer = platform::RenameAccess::Allowed;
      platform::RenameAccess RenameAccessOf(const std::u16string&) override { return answer; }
    } fs;
    fs.answer = static_cast<platform::RenameAccess>(access);
    const platform::ScopedFileSystem scoped(fs);
    Harness h;
    h.session.targets.ListInAdd(temp.TextOf(u"ro_a.txt"));
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    const QString plain = Row(pane, 0);
    Send(window->btnExe[0], QEvent::Enter);
    QCOMPARE(Row(pane, 0), shown.arg(plain));
    Send(window->btnExe[0], QEvent::Leave);
    QCOMPARE(temp.Names(), std::vector<std::u16string>{u"ro_a.txt"});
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
    QCOMPARE(Row(pane, 0), QStringLiteral("✕ 同じ名前のファイルが既にあります  ←  ") + Q(temp.TextOf(u"b.txt")));
    QCOMPARE(temp.Contents().size(), std::size_t(3));
  }

  // A name too long, a name taken and a file gone since it was added: the run log says of each, under its
  // failure line, what the preview said of it; a folder that takes no change says the system's reason.
  void theRunLogTellsTheReasonsThePreviewShowed() {
    coretest::JournalHome home;
    testsupport::TempFolder temp;
    // A name that fits and whose conversion does not: 600 bytes of UTF-8 in full width. Windows counts UTF-16
    // units, which no conversion lengthens past a name that fits: there the row is left out.
    const std::u16string longName = std::u16string(200, u'a') + u".txt";
    const int zenkaku = 5;
#ifndef _WIN32
    temp.Write(longName, "long");
#endif
    temp.Write(u"b.txt", "b");
    temp.Write(u"ｂ.txt", "taken");
    temp.Write(u"c.txt", "gone soon");
    temp.MakeFolder(u"locked");
    temp.Write(u"locked/d.txt", "d");
    Harness h;
    QStringList reasons{"名前が長すぎます", "同じ名前のファイルが既にあります", "ファイルが見つかりません"};
#ifdef _WIN32
    reasons.removeFirst();
#else
    h.session.targets.ListInAdd(temp.TextOf(longName));
#endif
    h.session.targets.ListInAdd(temp.TextOf(u"b.txt"));
    h.session.targets.ListInAdd(temp.TextOf(u"c.txt"));
    std::filesystem::remove(temp.NativeOf(u"c.txt"));
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    Send(window->btnExe[zenkaku], QEvent::Enter);
    for (int row = 0; row < reasons.size(); ++row) {
      QVERIFY2(Row(pane, row).startsWith("✕ " + reasons[row] + "  ←  "), qPrintable(Row(pane, row)));
    }
    Send(window->btnExe[zenkaku], QEvent::Leave);
    window->btnExe[zenkaku]->click();
    QStringList log;
    for (int i = 0; i < h.session.log.Count(); ++i) log << Q(h.session.log.Line(i));
    QStringList logged;  // the line under each failure line
    for (qsizetype i = 0; i + 1 < log.size(); ++i) {
      if (log[i] == QStringLiteral("　ファイル名を変更できませんでした")) logged << log[i + 1];
    }
    QStringList indented;
    for (const QString& reason : reasons) indented << "　" + reason;
    QCOMPARE(logged, indented);
    QCOMPARE(log.value(log.size() - 2), QStringLiteral("変更 0件　変更なし 0件　失敗 %1件").arg(reasons.size()));
    const auto contents = temp.Contents();
    QVERIFY(contents.at(u"b.txt") == "b" && contents.at(u"ｂ.txt") == "taken");
#ifndef _WIN32
    QVERIFY(contents.at(longName) == "long");
#endif

#ifndef _WIN32
    testplatform::ReadOnlyFolder readOnly(temp.Path() / "locked");
    if (!readOnly.Active()) QSKIP("cannot make a folder read-only here");
    h.session.targets.RefreshForm();
    h.session.targets.ListInAdd(temp.TextOf(u"locked/d.txt"));
    window->btnExe[0]->click();
    QCOMPARE(Q(h.session.log.Line(2)),
             QStringLiteral("　書き込みできないフォルダのため変更できません"));
    QVERIFY(std::filesystem::exists(temp.NativeOf(u"locked/d.txt")));
#else
    QSKIP("a name too long for its conversion and a read-only folder: not on Windows (UTF-16 units, no POSIX modes)");
#endif
  }

  // A row the list cuts off is whole in its tip; a row that fits leaves the list's own tip, which tells the count.
  void aCutRowShowsWholeInItsTipAndTheListTellsItsCount() {
    testsupport::TempFolder temp;
    temp.Write(u"a.txt", "a");
    const std::u16string longName = std::u16string(120, u'l') + u".txt";
    temp.Write(longName, "l");
    Harness h;
    h.session.options.Tip = true;
    h.session.targets.ListInAdd(temp.TextOf(u"a.txt"));
    h.session.targets.ListInAdd(temp.TextOf(longName));
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    QCOMPARE(pane.lstFile->toolTip(), QStringLiteral("このファイル名が変更の対象となります（2件）"));
    h.session.targets.Remove(0);
    QCOMPARE(pane.lstFile->toolTip(), QStringLiteral("このファイル名が変更の対象となります（1件）"));
    h.session.targets.ListInAdd(temp.TextOf(u"a.txt"));
    Send(window->btnExe[0], QEvent::Enter);
    const QString cut = Row(pane, 0);
    QVERIFY(pane.lstFile->fontMetrics().horizontalAdvance(cut) > pane.lstFile->viewport()->width());
    QCOMPARE(Row(pane, 0, Qt::ToolTipRole), cut);
    pane.lstFile->resize(pane.lstFile->fontMetrics().horizontalAdvance(Row(pane, 1)) + 100, pane.lstFile->height());
    QCOMPARE(Row(pane, 1, Qt::ToolTipRole), QString());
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
