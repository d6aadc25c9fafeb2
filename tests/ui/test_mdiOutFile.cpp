// SPDX-License-Identifier: GPL-3.0-or-later
// The renamed-files pane on real files: the drag out, the refresh against the disk, the pop-up, the layout.
#include "ui/mdiOutFile.h"

#include "kit/FileDrop.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PaneTestSupport.h"
#include "ui/DragSourceList.h"

#include <QAction>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QBackingStore>
#include <QImage>

#include <filesystem>

using uitest::Harness;
using uitest::Q;

namespace {

QStringList Renamed(const core::Session& session) {
  QStringList entries;
  for (int i = 0; i < session.renamed.Count(); ++i) entries << Q(session.renamed.Entry(i));
  return entries;
}

QPoint RowCenter(const QListView* view, int row) { return view->visualRect(view->model()->index(row, 0)).center(); }

// The paths the drag's data gives a drop target now.
QStringList Carried(const QMimeData* data) {
  QStringList paths;
  for (const QUrl& url : data->urls()) paths << Q(kit::PathOfFileUrl(url));
  return paths;
}

struct FiveRenamed {
  testsupport::TempFolder temp;
  Harness h;
  FiveRenamed() {
    for (const auto* name : {u"a.txt", u"b.txt", u"c.txt", u"d.txt", u"e.txt"}) {
      temp.Write(name, "content of " + std::string(name, name + 1));
      h.session.renamed.ListInAdd(temp.TextOf(name));
    }
  }
  QString Of(const char16_t* name) const { return Q(temp.TextOf(name)); }
};

// Counts the paint events a widget is sent.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// What the window's backing store holds now, as the frames drew it (not drawn anew for the picture).
QImage OnScreen(QWidget& window) {
  QPaintDevice* device = window.backingStore() ? window.backingStore()->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return {};
  return static_cast<QImage*>(device)->copy();
}

}  // namespace

class TestMdiOutFile : public QObject {
  Q_OBJECT

private slots:
  void aLeftPressDragsTheSelectedFilesOnly() {
    FiveRenamed f;
    auto window = panetest::Open(f.h);
    ui::DragSourceList* list = window->OutFile()->lstOutFile;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(list, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCenter(list, 3));
    for (QDrag* old : list->findChildren<QDrag*>()) delete old;  // every press starts a drag

    // Pressing on one of the selected entries keeps both selected and starts the drag.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowCenter(list, 3));
    QPointer<QDrag> drag = list->findChild<QDrag*>();
    QVERIFY(drag);
    QCOMPARE(drag->supportedActions(), Qt::DropActions(Qt::CopyAction));
    QCOMPARE(drag->mimeData()->formats(), QStringList{QStringLiteral("text/uri-list")});
    QVERIFY(!drag->mimeData()->hasFormat(QStringLiteral("text/plain")));
    QCOMPARE(Carried(drag->mimeData()), (QStringList{f.Of(u"b.txt"), f.Of(u"d.txt")}));
    // The selection at the moment the target asks decides.
    f.h.session.renamed.SetSelected(0, true);
    f.h.session.renamed.SetSelected(3, false);
    QCOMPARE(Carried(drag->mimeData()), (QStringList{f.Of(u"a.txt"), f.Of(u"b.txt")}));
    f.h.session.renamed.SelectClear();
    QVERIFY(Carried(drag->mimeData()).isEmpty());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowCenter(list, 3));
  }

  // The press starts the drag and the drag takes the release, so a Ctrl-press must take the entry out itself.
  void aCtrlPressTakesASelectedEntryOutBeforeTheDrag() {
    FiveRenamed f;
    auto window = panetest::Open(f.h);
    ui::DragSourceList* list = window->OutFile()->lstOutFile;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(list, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCenter(list, 3));
    for (QDrag* old : list->findChildren<QDrag*>()) delete old;

    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCenter(list, 3));
    QPointer<QDrag> drag = list->findChild<QDrag*>();
    QVERIFY(drag);
    QCOMPARE(Carried(drag->mimeData()), QStringList{f.Of(u"b.txt")});
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCenter(list, 3));
    // A release the view does get toggles nothing back.
    QCOMPARE(Carried(drag->mimeData()), QStringList{f.Of(u"b.txt")});
    QVERIFY(f.h.session.renamed.Selected(1));
    QVERIFY(!f.h.session.renamed.Selected(3));
  }

  // A plain click on one of several selected entries leaves it alone selected, though the drag that the press
  // starts takes the release: the pointer ends where it was pressed and nothing took the files.
  void aClickOnOneOfSeveralSelectedKeepsThatOne() {
    FiveRenamed f;
    auto window = panetest::Open(f.h);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ui::DragSourceList* list = window->OutFile()->lstOutFile;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(list, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCenter(list, 3));
    QVERIFY(f.h.session.renamed.Selected(1) && f.h.session.renamed.Selected(3));
    QCursor::setPos(list->viewport()->mapToGlobal(RowCenter(list, 3)));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowCenter(list, 3));
    QVERIFY(!f.h.session.renamed.Selected(1));
    QVERIFY(f.h.session.renamed.Selected(3));
    QCOMPARE(panetest::SelectedRows(list), std::vector<int>{3});
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowCenter(list, 3));
    QCOMPARE(panetest::SelectedRows(list), std::vector<int>{3});
  }

  void noDragFromAnEmptyListNorWithTheRightButton() {
    Harness h;
    auto window = panetest::Open(h);
    ui::DragSourceList* list = window->OutFile()->lstOutFile;
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!list->findChild<QDrag*>());
    h.session.renamed.ListInAdd(u"/a/x.txt");
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, RowCenter(list, 0));
    QVERIFY(!list->findChild<QDrag*>());
    QVERIFY(window->OutFile()->mnuPopup->isVisible());
    window->OutFile()->mnuPopup->hide();
  }

  void refreshDropsWhatChangedOutsideUnderTheHourglass() {
    FiveRenamed f;
    auto window = panetest::Open(f.h);
    f.h.session.renamed.SetSelected(2, true);
    std::filesystem::remove(f.temp.NativeOf(u"b.txt"));
    // Renamed outside in letter case only: on a case-sensitive file system the entry names nothing now; Windows
    // tells no letter case apart, so there the entry still names the file (in either spelling).
    std::filesystem::rename(f.temp.NativeOf(u"d.txt"), f.temp.NativeOf(u"D.txt"));
    std::vector<bool> hourglass;
    const int subscription = f.h.session.renamed.Subscribe([&](const core::ListChange& change) {
      if (change.kind == core::ListChange::Kind::Removed) hourglass.push_back(panetest::Hourglass());
    });
    window->OutFile()->mnuRefresh->trigger();
    f.h.session.renamed.Unsubscribe(subscription);
#ifdef _WIN32
    const QStringList renamed = Renamed(f.h.session);
    QCOMPARE(renamed.size(), 4);
    QCOMPARE(renamed.mid(0, 2), (QStringList{f.Of(u"a.txt"), f.Of(u"c.txt")}));
    QCOMPARE(renamed[2].compare(f.Of(u"d.txt"), Qt::CaseInsensitive), 0);
    QCOMPARE(renamed[3], f.Of(u"e.txt"));
    const std::vector<bool> removals{true};
#else
    QCOMPARE(Renamed(f.h.session), (QStringList{f.Of(u"a.txt"), f.Of(u"c.txt"), f.Of(u"e.txt")}));
    const std::vector<bool> removals{true, true};
#endif
    QCOMPARE(panetest::Shown(window->OutFile()->lstOutFile), Renamed(f.h.session));
    QCOMPARE(panetest::SelectedRows(window->OutFile()->lstOutFile), std::vector<int>{1});
    QCOMPARE(hourglass, removals);
    QVERIFY(!panetest::Hourglass());
    // Nothing on disk was touched (Wine keeps the old spelling after a case-only rename, Windows takes the new).
#ifdef _WIN32
    QCOMPARE(f.temp.Names().size(), std::size_t(4));
#else
    QCOMPARE(f.temp.Names(), (std::vector<std::u16string>{u"D.txt", u"a.txt", u"c.txt", u"e.txt"}));
#endif
  }

  void popUpEmptiesAndSelects() {
    FiveRenamed f;
    auto window = panetest::Open(f.h);
    ui::mdiOutFile& pane = *window->OutFile();
    QStringList captions;
    for (QAction* action : pane.mnuPopup->actions()) captions << action->text();
    QCOMPARE(captions, (QStringList{"初期化", "リフレッシュ", "全て選択", "全て選択の解除"}));
    pane.mnuAll->trigger();
    QCOMPARE(panetest::SelectedRows(pane.lstOutFile), (std::vector<int>{0, 1, 2, 3, 4}));
    QCOMPARE(pane.SelectedPaths().size(), std::size_t(5));
    pane.mnuClear->trigger();
    QVERIFY(pane.SelectedPaths().empty());
    pane.mnuDel->trigger();
    QCOMPARE(f.h.session.renamed.Count(), 0);
    QCOMPARE(pane.lstOutFile->model()->rowCount(), 0);
    QCOMPARE(f.temp.Names().size(), std::size_t(5));
  }

  // During a run the renamed files arrive once per frame. Rows that come below the ones the list shows leave
  // those rows as they were drawn, and only the scroll bar moves; where the list had room, they are drawn. Either
  // way the screen is what a full drawing of the window gives.
  void rowsAppendedBelowTheShownOnesDrawOnlyTheScrollBar() {
    struct Case {
      int before;  // rows in the list before the frame
      int added;   // in the frame
      bool listDrawn;
    };
    // Below the rows shown; in the room the list had; in the room, and beyond it; in an empty list.
    for (const Case c : {Case{200, 50, false}, Case{3, 2, true}, Case{3, 50, true}, Case{0, 50, true}}) {
      Harness h;
      const auto add = [&h](int count) {
        for (int i = 0; i < count; ++i) {
          const std::string name = "/renamed/in/a/folder/FILE" + std::to_string(h.session.renamed.Count()) + ".TXT";
          h.session.renamed.ListInAdd(std::u16string(name.begin(), name.end()));
        }
      };
      add(c.before);
      auto window = panetest::Open(h);
      QVERIFY(QTest::qWaitForWindowExposed(window.get()));
      ui::mdiOutFile& pane = *window->OutFile();
      ui::DragSourceList* list = pane.lstOutFile;
      QTest::qWait(20);
      PaintCounter rows(list->viewport());
      PaintCounter bar(list->verticalScrollBar());
      pane.SetRunPacing(true);
      add(c.added);
      pane.FlushRunFrame();
      QTest::qWait(20);
      QCOMPARE(rows.paints > 0, c.listDrawn);
      QCOMPARE(list->model()->rowCount(), c.before + c.added);
      if (c.added == 50) QVERIFY(bar.paints > 0);  // the list overflows now, and its scroll bar shows that
      const QImage quiet = OnScreen(*window);
      QVERIFY(!quiet.isNull());
      pane.SetRunPacing(false);
      // The window drawn whole, afresh.
      const QImage drawn = window->grab().toImage().convertToFormat(quiet.format());
      QCOMPARE(drawn, quiet);
    }
  }

  void theListFillsThePane() {
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiOutFile& pane = *window->OutFile();
    QWidget* client = pane.Client();
    pane.resize(pane.width() - client->width() + kit::TwipsToPixelsX(2610, client),
                pane.height() - client->height() + kit::TwipsToPixelsY(2100, client));
    QTest::qWait(1);
    auto x = [client](int twips) { return kit::TwipsToPixelsX(twips, client); };
    auto y = [client](int twips) { return kit::TwipsToPixelsY(twips, client); };
    QCOMPARE(pane.lstOutFile->geometry(), QRect(x(60), y(60), x(2490), y(1980)));
  }
};

MORVANE2_UI_TEST_MAIN(TestMdiOutFile)
#include "test_mdiOutFile.moc"
