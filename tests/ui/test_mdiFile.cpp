// SPDX-License-Identifier: GPL-3.0-or-later
// The target list pane on real files: drops from other programs, the delete buttons, the selection, the pop-up,
// keys and the layout.
#include "ui/mdiFile.h"

#include "platform/Text.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PaneTestSupport.h"
#include "ui/mdiInDir.h"
#include "ui/mdiStatus.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include <map>
#include <memory>

using uitest::Harness;
using uitest::Q;

namespace {

// Entries come back in list order, so comparing the result with an expected list checks the order
// as well as the content.
QStringList Targets(const core::Session& session) {
  QStringList entries;
  for (int i = 0; i < session.targets.Count(); ++i) entries << Q(session.targets.Entry(i));
  return entries;
}

// Adds /elsewhere/0, /elsewhere/1 and so on up to count - 1. All are distinct, so none of them can
// collapse as a duplicate. The digits are ASCII, which is why copying them char by char into a
// UTF-16 string is enough.
void FillTargets(core::Session& session, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    session.targets.ListInAdd(u"/elsewhere/" + std::u16string(number.begin(), number.end()));
  }
}

// What a file manager drags: file URLs of the names in the folder.
std::shared_ptr<QMimeData> FilesOf(const testsupport::TempFolder& temp, const QStringList& names) {
  // The URLs keep the order of the names, and the drop test relies on that. The caller holds the
  // data and must keep it alive until the drag and the drop have both been handled.
  QList<QUrl> urls;
  for (const QString& name : names) urls << QUrl::fromLocalFile(Q(temp.TextOf(name.toStdU16String())));
  auto data = std::make_shared<QMimeData>();
  data->setUrls(urls);
  return data;
}

// Drags the data over the list and drops it there, as the window system delivers it. Returns whether the
// drag-over was given the copy effect.
bool DragAndDrop(ui::mdiFile& pane, const QMimeData* data) {
  // In a scroll area the viewport, not the list widget itself, receives drag and drop events, and
  // the position is relative to it.
  QWidget* viewport = pane.lstFile->viewport();
  const QPoint at(10, 10);
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  // Qt creates a drag event as not accepted, so isAccepted() is true only if a handler took it.
  // The answer is read before the drop is sent. The drop then goes out even after a refusal, so a
  // refused drag can also be checked for leaving the list alone.
  const bool copy = enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return copy;
}

// visualRect is in viewport coordinates, so the click has to go to the viewport too. The modifiers
// choose between a fresh selection, a toggle (Ctrl) and a range (Shift).
void Click(QListView* view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                    view->visualRect(view->model()->index(row, 0)).center());
}

}  // namespace

using MimeFactory = std::function<std::shared_ptr<QMimeData>(const testsupport::TempFolder&)>;
// Lets the factory be a test table column, for addColumn and QFETCH. It has to stand at global
// scope, after the alias. The column holds a function and not finished data because the table is
// filled before drops() creates the temporary folder whose paths go into the data.
Q_DECLARE_METATYPE(MimeFactory)

class TestMdiFile : public QObject {
  Q_OBJECT

private slots:
  // The target list before (fakes: entries elsewhere; "a.txt": the file a.txt), what is dropped, whether the
  // drag shows the copy effect, what the list holds afterwards and how many messages came.
  void drops_data() {
    QTest::addColumn<int>("fakes");
    QTest::addColumn<bool>("aListed");
    QTest::addColumn<MimeFactory>("mime");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("messages");
    // The names are deliberately not in alphabetical order: a list that sorted its input would
    // give a, b, c and fail.
    QTest::newRow("three files, in the order of the drop") << 0 << false << MimeFactory([](auto& t) {
      return FilesOf(t, {"c.txt", "a.txt", "b.txt"});
    }) << true << QStringList{"c.txt", "a.txt", "b.txt"} << 0;
    // The folder does not spoil the drag: the copy effect still shows and the file is added, while
    // the folder itself gets no entry and no message.
    QTest::newRow("a folder and a file") << 0 << false << MimeFactory([](auto& t) {
      return FilesOf(t, {"folder", "b.txt"});
    }) << true << QStringList{"b.txt"} << 0;
    // a.txt is listed beforehand, and the expected list still holds it once: the drop must
    // recognise the file behind the other spelling and add nothing, without a message.
    QTest::newRow("a file already listed, under another spelling") << 0 << true << MimeFactory([](auto& t) {
      // localhost as the host and a letter percent-encoded: the same file a.txt.
      const QString native = Q(t.Text());
      auto data = std::make_shared<QMimeData>();
#ifdef _WIN32
      // Windows hands over drive paths without a host: the encoded letter alone.
      data->setData(QStringLiteral("text/uri-list"),
                    QUrl::fromLocalFile(QDir::fromNativeSeparators(native)).toEncoded() + "/%61.txt\r\n");
#else
      data->setData(QStringLiteral("text/uri-list"),
                    "file://localhost" + QUrl::toPercentEncoding(native, "/") + "/%61.txt\r\n");
#endif
      return data;
    }) << true << QStringList{"a.txt"} << 0;
    // 998 + 2 = 1000 entries, and there the list takes no more. c.txt, d.txt and e.txt are refused
    // together, with one message for the whole drop and not one for each file.
    QTest::newRow("five onto 998: two get in, one message") << 998 << false << MimeFactory([](auto& t) {
      return FilesOf(t, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
    }) << true << QStringList{"a.txt", "b.txt"} << 1;
    // Plain text carries no URLs. Even though it spells the path of an existing file, the drag
    // gets no copy effect and the list stays empty.
    QTest::newRow("text naming a file") << 0 << false << MimeFactory([](auto& t) {
      auto data = std::make_shared<QMimeData>();
      data->setText(Q(t.TextOf(u"a.txt")));
      return data;
    }) << false << QStringList{} << 0;
  }
  void drops() {
    QFETCH(int, fakes);
    QFETCH(bool, aListed);
    QFETCH(MimeFactory, mime);
    QFETCH(bool, copy);
    QFETCH(QStringList, added);
    QFETCH(int, messages);
    testsupport::TempFolder temp;
    for (const auto* name : {u"a.txt", u"b.txt", u"c.txt", u"d.txt", u"e.txt"}) temp.Write(name, "x");
    temp.MakeFolder(u"folder");
    Harness h;
    // The earlier entries go into the session before the window opens, so the pane has to pick
    // them up on opening and not only through later changes.
    FillTargets(h.session, fakes);
    if (aListed) h.session.targets.ListInAdd(temp.TextOf(u"a.txt"));
    auto window = panetest::Open(h);
    const auto data = mime(temp);
    QCOMPARE(DragAndDrop(*window->File(), data.get()), copy);

    QStringList entries = Targets(h.session);
    // Skips the fake entries, which come first. With 998 of them, entries 998 and 999 remain to be
    // compared. A previously listed a.txt is not skipped, so it counts among the expected names.
    entries = entries.mid(fakes);
    QStringList expected;
    for (const QString& name : added) expected << Q(temp.TextOf(name.toStdU16String()));
    QCOMPARE(entries, expected);
    QCOMPARE(int(h.ui.messages.size()), messages);
    // The conversion buttons are on exactly when the list has entries. The text row, which ends
    // with an empty list, checks the off state.
    for (QPushButton* button : window->btnExe) QCOMPARE(button->isEnabled(), h.session.targets.Count() > 0);
    QCOMPARE(window->File()->lstFile->model()->rowCount(), h.session.targets.Count());
  }

  void theSelectionIsTheListsBothWays() {
    Harness h;
    // Nothing here touches the disk: the paths need not exist for the selection to be tested.
    for (const auto* path : {u"/a/0", u"/a/1", u"/a/2", u"/a/3", u"/a/4"}) h.session.targets.ListInAdd(path);
    auto window = panetest::Open(h);
    QListView* list = window->File()->lstFile;
    Click(list, 1);
    Click(list, 3, Qt::ControlModifier);
    Click(list, 4, Qt::ControlModifier);
    QCOMPARE(panetest::SelectedRows(list), (std::vector<int>{1, 3, 4}));
    // The clicks happened in the view, but the session's own flags are read here, row by row, so a
    // row selected by mistake is caught as well as a missing one.
    for (int i = 0; i < 5; ++i) QCOMPARE(h.session.targets.Selected(i), i == 1 || i == 3 || i == 4);
    // A plain click drops the earlier selection 1, 3, 4 and becomes the anchor, from which Shift
    // then extends to row 2.
    Click(list, 0);
    Click(list, 2, Qt::ShiftModifier);  // a range
    QCOMPARE(panetest::SelectedRows(list), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 5; ++i) QCOMPARE(h.session.targets.Selected(i), i <= 2);
    window->File()->mnuClear->trigger();
    QVERIFY(panetest::SelectedRows(list).empty());
    window->File()->mnuAll->trigger();
    QCOMPARE(panetest::SelectedRows(list), (std::vector<int>{0, 1, 2, 3, 4}));
    // The opposite direction: the change is made in the session, and the view must follow without
    // any input of its own.
    h.session.targets.SetSelected(2, false);
    QCOMPARE(panetest::SelectedRows(list), (std::vector<int>{0, 1, 3, 4}));
  }

  void deleteButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<std::vector<int>>("selected");
    QTest::addColumn<QStringList>("left");
    // Gaps in the selection show whether indexes shift during the removal. Deleting 0, 2, 3 in
    // ascending order without adjusting would take /a/0, then /a/3 (now at index 2), and leave the
    // wrong entries.
    QTest::newRow("three of five selected") << "btnDel" << std::vector<int>{0, 2, 3} << QStringList{"/a/1", "/a/4"};
    QTest::newRow("none selected") << "btnDel" << std::vector<int>{}
                                   << QStringList{"/a/0", "/a/1", "/a/2", "/a/3", "/a/4"};
    QTest::newRow("all selected") << "btnDel" << std::vector<int>{0, 1, 2, 3, 4} << QStringList{};
    // One entry is selected, yet all five go: this button ignores the selection.
    QTest::newRow("delete all") << "btnDelAll" << std::vector<int>{1} << QStringList{};
  }
  void deleteButtons() {
    QFETCH(QString, button);
    QFETCH(std::vector<int>, selected);
    QFETCH(QStringList, left);
    Harness h;
    for (const auto* path : {u"/a/0", u"/a/1", u"/a/2", u"/a/3", u"/a/4"}) h.session.targets.ListInAdd(path);
    auto window = panetest::Open(h);
    QListView* list = window->File()->lstFile;
    // The Select flag adds to what is selected, so the rows accumulate; a clearing flag would
    // leave only the last one.
    for (int row : selected) list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    // The column holds the button's object name, so a renamed button would make findChild return
    // null here.
    window->File()->findChild<QPushButton*>(button)->click();
    QCOMPARE(Targets(h.session), left);
    QCOMPARE(panetest::Shown(list), left);
    QVERIFY(panetest::SelectedRows(list).empty());
    for (QPushButton* exe : window->btnExe) QCOMPARE(exe->isEnabled(), !left.isEmpty());
  }

  // The entries selected, and where the folder pane goes ("-": it stays).
  void mnuInCopyMovesTheFolderPane_data() {
    // The indexes count from zero, while the row names count entries from one: {1, 4} is entries 2
    // and 5.
    QTest::addColumn<std::vector<int>>("selected");
    QTest::addColumn<QString>("folder");
    QTest::newRow("nothing selected") << std::vector<int>{} << "-";
    // Entry 5 lies in the folder where the pane already stands, entry 2 in sub. Ending in sub
    // therefore shows that the first selected entry decides.
    QTest::newRow("entries 2 and 5: entry 2") << std::vector<int>{1, 4} << "sub";
    QTest::newRow("a file at the root") << std::vector<int>{0} << "/";
  }
  void mnuInCopyMovesTheFolderPane() {
    QFETCH(std::vector<int>, selected);
    QFETCH(QString, folder);
    testsupport::TempFolder temp;
    temp.MakeFolder(u"sub");
    temp.MakeFolder(u"other");
    Harness h;
    // The root is joined to x.txt without a separator, so it must already end in one. The listed
    // files are never created; only the folders sub and other exist.
    const std::u16string root = uitest::RootOf(temp.Text());
    for (const auto& path : {root + u"x.txt", temp.TextOf(u"sub/y.doc"), temp.TextOf(u"other/z.doc"),
                             temp.TextOf(u"other/w.doc"), temp.TextOf(u"other/v.doc")})
      h.session.targets.ListInAdd(path);
    auto window = panetest::Open(h);
    // Starts the pane in a known folder, so that the row with nothing selected can tell "stays"
    // from "moves".
    window->InDir()->DirName(temp.TextOf(u"other"));
    for (int i : selected) h.session.targets.SetSelected(i, true);
    window->File()->mnuInCopy->trigger();
    const std::u16string expected = folder == u"-"   ? temp.TextOf(u"other")
                                    : folder == u"/" ? root
                                                     : temp.TextOf(folder.toStdU16String());
    QCOMPARE(Q(window->InDir()->DirName()), Q(expected));
  }

  // The pop-up's Shift_JIS repair runs over the whole target list as a conversion button would; the button
  // panel keeps its seven buttons.
  void sjisRepairRunsOverTheTargetList() {
#ifdef _WIN32
    // QSKIP leaves the test function at once, so on Windows none of the checks below run.
    QSKIP("names on Windows are UTF-16: the item is not offered");
#endif
    testsupport::TempFolder temp;
    // These bytes are not valid UTF-8, since 0x83 cannot begin a character. The name therefore
    // goes through the platform's conversion from native text instead of a u"" literal.
    const std::u16string cp932 = platform::TextFromNative("\x83\x4A\x83\x5E\x83\x4A\x83\x69.txt");  // カタカナ
    temp.Write(cp932, "kana");
    temp.Write(u"テスト.txt", "test");
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    QVERIFY(pane.mnuSjis);
    QCOMPARE(pane.mnuSjis->text(), QStringLiteral("文字コード修復（Shift_JIS→UTF-8）"));
    QCOMPARE(pane.mnuEucJp->text(), QStringLiteral("文字コード修復（EUC-JP→UTF-8）"));
    QCOMPARE(pane.mnuMojibake->text(), QStringLiteral("文字化け修復"));
    QCOMPARE(pane.mnuNfc->text(), QStringLiteral("NFC正規化"));
    QVERIFY(pane.mnuPopup->actions().contains(pane.mnuSjis));
    // Counts by object name, so a repair added as an eighth btnExe button would be noticed.
    QCOMPARE(window->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^btnExe"))).size(), 7);

    // With nothing to run over, the item is offered disabled and does nothing.
    emit pane.mnuPopup->aboutToShow();
    QVERIFY(!pane.mnuSjis->isEnabled());
    // Called directly because triggering a disabled action does nothing in Qt; so the handler's
    // own behaviour with an empty list is tested too. The empty log shows that no run was started.
    pane.mnuSjis_Click();
    QCOMPARE(h.session.log.Count(), 0);

    h.session.targets.ListInAdd(temp.TextOf(cp932));
    h.session.targets.ListInAdd(temp.TextOf(u"テスト.txt"));
    emit pane.mnuPopup->aboutToShow();
    // The signal was emitted again after the entries were added, as it would be when a user
    // reopens the menu, so the enabled state is checked for the filled list.
    QVERIFY(pane.mnuSjis->isEnabled());
    // Pointed at, the item previews the repair; another item or the menu's closing ends the preview.
    emit pane.mnuPopup->hovered(pane.mnuSjis);
    // QCOMPARE wants the same type on both sides, hence the explicit optional. An empty optional
    // means that no preview is showing.
    QCOMPARE(pane.PreviewMode(), std::optional<core::ConvMode>(core::ConvMode::SjisRepair));
    QVERIFY(pane.lstFile->model()->index(0, 0).data().toString().contains(QStringLiteral("カタカナ.txt")));
    emit pane.mnuPopup->hovered(pane.mnuAll);
    QCOMPARE(pane.PreviewMode(), std::nullopt);
    emit pane.mnuPopup->hovered(pane.mnuSjis);
    emit pane.mnuPopup->aboutToHide();
    QCOMPARE(pane.PreviewMode(), std::nullopt);
    pane.mnuSjis->trigger();
    // The map ties names to contents: "kana" must sit under the repaired name, and テスト.txt, which
    // was already correct, must keep both its name and its content.
    QCOMPARE(temp.Contents(),
             (std::map<std::u16string, std::string>{{u"カタカナ.txt", "kana"}, {u"テスト.txt", "test"}}));
    QCOMPARE(h.session.targets.Count(), 0);
    // Both entries leave the target list for the renamed list, including the one whose name did
    // not change.
    QCOMPARE(h.session.renamed.Count(), 2);
    QCOMPARE(Q(h.session.log.Line(h.session.log.Count() - 1)), QStringLiteral("全て終了しました"));
    for (QPushButton* exe : window->btnExe) QVERIFY(!exe->isEnabled());  // the list is empty again
  }

  void enterMovesToTheRunLogAndNoKeyDeletes() {
    Harness h;
    for (const auto* path : {u"/a/0", u"/a/1"}) h.session.targets.ListInAdd(path);
    auto window = panetest::Open(h);
    window->activateWindow();
    // Without an active window there may be no focus widget, and the focus check below would fail
    // for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QListView* list = window->File()->lstFile;
    h.session.targets.SetSelected(1, true);
    list->setFocus();
    // An entry is selected and the list has the focus, so a delete key would have something to act
    // on; both entries must still be there.
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(h.session.targets.Count(), 2);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->Status()->lstKekka));
    // Enter moves only the focus: the selection made before it stays as it was.
    QVERIFY(h.session.targets.Selected(1));
    QVERIFY(!h.session.targets.Selected(0));
  }

  void popUpItemsAndButtons() {
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    QStringList captions;
    for (QAction* action : pane.mnuPopup->actions()) captions << action->text();
    // A separator is an action too and has an empty text, which is why an empty string stands in
    // the expected list. The order is compared as well.
    QStringList expected = {"全て選択", "全て選択の解除", "変更ファイル格納フォルダを同一", ""};  // a separator
#ifndef _WIN32
    expected << "文字コード修復（Shift_JIS→UTF-8）"
             << "文字コード修復（EUC-JP→UTF-8）";
#endif
    expected << "文字化け修復"
             << "NFC正規化";
    QCOMPARE(captions, expected);
    // The buttons show only an icon, so the tooltips checked below are the only text that says
    // what each one does.
    QVERIFY(pane.btnDel->text().isEmpty() && !pane.btnDel->icon().isNull());
    QVERIFY(pane.btnDelAll->text().isEmpty() && !pane.btnDelAll->icon().isNull());
    QCOMPARE(pane.btnDel->toolTip(), QStringLiteral("選択したファイルを変更の対象からはずします"));
    QCOMPARE(pane.btnDelAll->toolTip(), QStringLiteral("全てのファイルを変更の対象からはずします"));
  }

  // A right-button press pops the menu up over the list and the pane's background, not over the delete buttons.
  void thePopUpOpensOnTheListAndTheBackgroundOnly_data() {
    QTest::addColumn<QString>("surface");
    QTest::addColumn<bool>("opens");
    QTest::newRow("target list") << "lstFile" << true;
    QTest::newRow("background") << "mdiFile_client" << true;
    QTest::newRow("remove the selected entries") << "btnDel" << false;
    QTest::newRow("remove all entries") << "btnDelAll" << false;
  }
  void thePopUpOpensOnTheListAndTheBackgroundOnly() {
    QFETCH(QString, surface);
    QFETCH(bool, opens);
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    const std::optional<bool> opened = panetest::RightPressOpensPopUp(pane, surface, QStringLiteral("mdiFile_client"));
    // Must come before the dereference below: a failed QVERIFY returns from the function, so an
    // empty optional is never read.
    QVERIFY(opened.has_value());
    QCOMPARE(*opened, opens);
  }

  // Inner sizes in twips; whether anything moves, the list's height (-1: kept) and the buttons' top.
  void layout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("buttonTop");
    // The expected values follow from the height: 2325 - 555 = 1770 for the list and 2325 - 435 =
    // 1890 for the buttons. That leaves a gap of 60 twips between them, since 60 + 1770 + 60 =
    // 1890.
    QTest::newRow("2445 x 2325") << 2445 << 2325 << true << 1770 << 1890;
    // With margins of 60 on both sides the list would be 120 - 120 = 0 wide. The two zeros are
    // placeholders, as the test returns before using them.
    QTest::newRow("too narrow: nothing moves") << 120 << 2325 << false << 0 << 0;
    // The list would need 540 - 555 = -15, so it keeps its height, while the buttons still move to
    // 540 - 435 = 105.
    QTest::newRow("too low: the list keeps its height") << 2445 << 540 << true << -1 << 105;
  }
  void layout() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, moves);
    QFETCH(int, listHeight);
    QFETCH(int, buttonTop);
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiFile& pane = *window->File();
    QWidget* client = pane.Client();
    const QRect listBefore = pane.lstFile->geometry();
    const QPoint delBefore = pane.btnDel->pos();
    // The sizes in the table are for the client area, but resize() sets the outer size. The
    // difference between the two, which is the frame, is added back.
    pane.resize(pane.width() - client->width() + kit::TwipsToPixelsX(width, client),
                pane.height() - client->height() + kit::TwipsToPixelsY(height, client));
    // Lets pending events run, so that the geometry is read after the pane has reacted to the new
    // size.
    QTest::qWait(1);
    // Makes sure the requested size was really reached; otherwise a limit on the window size could
    // pass for a layout error.
    QCOMPARE(client->size(), QSize(kit::TwipsToPixelsX(width, client), kit::TwipsToPixelsY(height, client)));
    if (!moves) {
      QCOMPARE(pane.lstFile->geometry(), listBefore);
      QCOMPARE(pane.btnDel->pos(), delBefore);
      return;
    }
    auto x = [client](int twips) { return kit::TwipsToPixelsX(twips, client); };
    auto y = [client](int twips) { return kit::TwipsToPixelsY(twips, client); };
    // The list starts 60 twips in from the left and the top, and loses 120 in width for both
    // margins: 2445 gives 2325. Each value is converted to pixels on its own, so sums are formed
    // in twips before any rounding.
    QCOMPARE(pane.lstFile->geometry(),
             QRect(x(60), y(60), x(width - 120), listHeight < 0 ? listBefore.height() : y(listHeight)));
    QCOMPARE(pane.btnDel->pos(), QPoint(x(60), y(buttonTop)));
    QCOMPARE(pane.btnDelAll->pos(), QPoint(x(615), y(buttonTop)));
  }
};

// The .moc file is included below because the class with Q_OBJECT is declared in a source file and
// not in a header.
MORVANE2_UI_TEST_MAIN(TestMdiFile)
#include "test_mdiFile.moc"
