// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up decisions, the window-position family, shutdown order, fonts, tooltips, menus.
#include "ui/frmMorvane.h"

#include "core/WindowLayout.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmMenuMente.h"
#include "kit/OptionsFont.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/mdiFile.h"
#include "ui/mdiInDir.h"
#include "ui/mdiInFile.h"
#include "ui/mdiOutFile.h"
#include "ui/mdiStatus.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <memory>

using uitest::Harness;
using uitest::Q;
using LoadResult = ui::frmMorvane::LoadResult;

namespace {

// Every key of the store's current location, for "nothing was written" checks.
QStringList CurrentKeys(const Harness& h) {
  // Each entry becomes "name=value", so comparing the lists from before and after a run shows a
  // changed value as well as a key that came or went.
  QStringList keys;
  for (const auto& [key, value] : h.settings.values) {
    // The filter looks at the first part of the key alone, and the middle part is left out of the
    // text. Main_Left holding 2000 is listed as "Main_Left=2000".
    if (std::get<0>(key) == u"Pelkora's Soft") keys << Q(std::get<2>(key)) + u'=' + Q(value);
  }
  return keys;
}

// Looks through the top-level widgets of the whole application, not just the frame under test, so
// a dialog left open by the load counts too.
bool AnyTopLevelVisible() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) return true;
  }
  return false;
}

// Loads and shows the frame as the program does.
std::unique_ptr<ui::frmMorvane> Open(Harness& h, LoadResult expected = LoadResult::Windowed) {
  // The load result decides whether there is a window at all, so it is compared with what the test
  // expects. A mismatch is only a warning here: QCOMPARE leaves its function with a plain return,
  // which does not compile in one that returns a pointer.
  auto window = std::make_unique<ui::frmMorvane>(h.session);
  const LoadResult result = window->MDIForm_Load();
  if (result != expected) qWarning("unexpected load result %d", int(result));
  // After EndProgram or Failed the frame stays hidden, which the checks with AnyTopLevelVisible
  // rely on. The object is still handed back, so a test can ask it about its panes.
  if (result == LoadResult::Windowed) window->show();
  return window;
}

// Gives the place of the first entry equal to the key, counted from 0, or -1 when there is none.
// The tests use -1 as proof that a key was not written.
int IndexOf(const std::vector<std::u16string>& order, const std::u16string& key) {
  const auto it = std::find(order.begin(), order.end(), key);
  return it == order.end() ? -1 : int(it - order.begin());
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// exists. The stored settings must be put into the Harness before the window is opened, because
// the load reads them. The Harness is declared before the window, so the window is destroyed
// first, while the session it was built on still exists.
class TestFrmMorvane : public QObject {
  Q_OBJECT

private slots:
  // The switch works in either case of the letter, and the answer alone decides about the
  // deletion: the third row differs from the first only in that and keeps the settings.
  void uninstallSwitch_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("/U, Yes") << "/U" << true << true;
    QTest::newRow("/u, Yes") << "/u" << true << true;
    QTest::newRow("/U, No") << "/U" << false << false;
  }
  void uninstallSwitch() {
    QFETCH(QString, argument);
    QFETCH(bool, answer);
    QFETCH(bool, deleted);
    Harness h;
    h.Put(u"Main_Left", u"2000");
    // A neighbour under the same first part but another second part. It must outlive the deletion
    // in every row, which shows that the uninstall removes the program's own entries and not the
    // whole branch.
    h.settings.values[{u"Pelkora's Soft", u"Other", u"Key"}] = u"kept";
    h.ui.answer = answer;
    h.session.argumentText = argument.toStdU16String();
    // No journals from the runs of other tests: the settings are then the only question.
    QTemporaryDir journals;
#ifdef _WIN32
    const char* journalHome = "LOCALAPPDATA";
#else
    const char* journalHome = "XDG_STATE_HOME";
#endif
    const QByteArray before = qgetenv(journalHome);
    // Has to be set before the load, which is where the question is asked. It is put back straight
    // after the load and before the first check, because a failing check leaves the function at
    // once and the later tests would then run with the temporary folder.
    qputenv(journalHome, QDir::toNativeSeparators(journals.path()).toLocal8Bit());

    auto window = Open(h, LoadResult::EndProgram);
    qputenv(journalHome, before);
    // Exactly one question, whatever the answer. Its text is compared by its ending, so words in
    // front of the table's text do not matter.
    QCOMPARE(h.ui.questions.size(), std::size_t(1));
    QVERIFY(Q(h.ui.questions[0]).endsWith(Q(resAll::ResText(20))));
    QCOMPARE(h.Get(u"Main_Left"), deleted ? QStringLiteral("<absent>") : QStringLiteral("2000"));
    QVERIFY(h.settings.values.count({u"Pelkora's Soft", u"Other", u"Key"}) == 1);
    QVERIFY(!AnyTopLevelVisible());
    QVERIFY(window->Status() == nullptr);
  }

  void silentRunRenamesWithoutWindowAndWritesNothing() {
    Harness h;
    testsupport::TempFolder folder;
    folder.Write(u"readme.txt", "first");
    folder.Write(u"notes.txt", "second");
    // Taken before the run and compared after it. The names change in between, so equal sets show
    // that the contents came through the renaming untouched.
    const auto before = testsupport::ContentSet(folder.Contents());
    h.Put(u"Auto", u"True");
    // With AutoExe at 0 both files end up with upper-case names, the work of the first conversion
    // button.
    h.Put(u"AutoExe", u"0");
    h.Put(u"AutoLog", u"True");
    h.session.argumentText = folder.TextOf(u"readme.txt") + u" " + folder.TextOf(u"notes.txt");
    const auto storedBefore = CurrentKeys(h);

    auto window = Open(h, LoadResult::EndProgram);
    QVERIFY(!AnyTopLevelVisible());
    QVERIFY(window->Status() == nullptr);  // the hidden panes are gone again
    QCOMPARE(Q(folder.Names()[0]) + u',' + Q(folder.Names()[1]), QStringLiteral("NOTES.TXT,README.TXT"));
    QVERIFY(testsupport::ContentSet(folder.Contents()) == before);
    QCOMPARE(CurrentKeys(h), storedBefore);
    // The Put calls above left no trace in this list, so anything in it would come from the
    // program itself: writes, deletions and flushes are recorded here in the order they happen.
    QVERIFY(h.settings.order.empty());  // not even a flush
    // The log went to the clipboard, every line followed by CR LF.
    QVERIFY(Q(h.ui.clipboard).endsWith(Q(resAll::ResText(31)) + QStringLiteral("\r\n")));
    QVERIFY(Q(h.ui.clipboard).contains(QStringLiteral("README.TXT")));
  }

  void silentRunWithoutFilesOpensTheWindow() {
    Harness h;
    h.Put(u"Auto", u"True");
    // The only file named does not exist, so nothing is left to convert. The start then falls back
    // to the window although Auto is True.
    h.session.argumentText = u"/nowhere/missing.txt";
    auto window = Open(h);
    QVERIFY(window->isVisible());
    QCOMPARE(h.session.targets.Count(), 0);
    QCOMPARE(h.session.log.Count(), 0);
    // The flag in the session is off again by now, while the stored Auto setting was True at the
    // start. The window that opened is therefore not treated as an automatic run.
    QVERIFY(!h.session.gblnAutoRun);
  }

  void windowedStartTakesTheCommandLineFiles() {
    Harness h;
    testsupport::TempFolder folder;
    folder.Write(u"a.txt", "a");
    folder.Write(u"b b.txt", "b");
    // The second path is in quotes because its name holds a space. Without them "b b.txt" would
    // fall into two arguments, and the count of 2 below would no longer stand for the two files.
    h.session.argumentText = folder.TextOf(u"a.txt") + u" \"" + folder.TextOf(u"b b.txt") + u"\"";
    auto window = Open(h);

    QCOMPARE(window->windowTitle(), QStringLiteral("Morvane2 for Win32"));
    QCOMPARE(h.session.targets.Count(), 2);
    QCOMPARE(window->File()->lstFile->model()->rowCount(), 2);
    for (int i = 0; i < 7; ++i) {
      // The captions of the seven conversion buttons stand in the table in a row from 10 and their
      // tooltips from 20: the button with index 3 has caption 13 and tooltip 23. A new text must
      // not break these rows.
      QCOMPARE(window->btnExe[i]->text(), Q(resMorvane::ResText(std::int16_t(10 + i))));
      QVERIFY(window->btnExe[i]->isEnabled());
    }
    QCOMPARE(window->btnCancel->text(), Q(resAll::ResText(5)));
    // Cancel is the reverse of the conversion buttons: it has nothing to stop until a run begins.
    QVERIFY(!window->btnCancel->isEnabled());
    for (ui::PaneWindow* pane : window->Panes()) QVERIFY(pane->isVisible());
    QVERIFY(!window->About()->isVisible());
  }

  void conversionButtonsFollowTheTargetList() {
    Harness h;
    testsupport::TempFolder folder;
    folder.Write(u"a.txt", "a");
    auto window = Open(h);
    for (QPushButton* button : window->btnExe) QVERIFY(!button->isEnabled());
    // No event loop runs between this call and the next check, so the buttons have to change
    // within the call itself and not in a queued update.
    h.session.targets.ListInAdd(folder.TextOf(u"a.txt"));
    for (QPushButton* button : window->btnExe) QVERIFY(button->isEnabled());
    // After this call the conversion buttons are off, although the file still lies in its folder.
    // What counts for them is the list and not the disk.
    h.session.targets.RefreshForm();
    for (QPushButton* button : window->btnExe) QVERIFY(!button->isEnabled());
  }

  // Left, top, width, height of the frame after a load from the stored values; "S" stands for the screen's
  // width (left) or height (top) in twips.
  void mainPosition_data() {
    // Each value is judged by itself. Left and top are kept from 0 up to and including the
    // screen's extent and otherwise become 1000; a width below 2000 or a height below 500 becomes
    // 8000. An empty text means that the key is not stored at all, which gives the same defaults.
    // The rows sit on both sides of each limit.
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first start") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "1000 1000 8000 8000";
    QTest::newRow("left -1") << "-1"
                             << "2000"
                             << "3000"
                             << "3000"
                             << "1000 2000 3000 3000";
    // The screen's extent itself still counts as inside, one twip more does not. On a screen 12000
    // twips wide, 12000 is kept and 12001 becomes 1000.
    QTest::newRow("left = screen width") << "S"
                                         << "2000"
                                         << "3000"
                                         << "3000"
                                         << "S 2000 3000 3000";
    QTest::newRow("left beyond the screen") << "S+1"
                                            << "2000"
                                            << "3000"
                                            << "3000"
                                            << "1000 2000 3000 3000";
    QTest::newRow("top -1") << "1500"
                            << "-1"
                            << "3000"
                            << "3000"
                            << "1500 1000 3000 3000";
    QTest::newRow("top = screen height") << "1500"
                                         << "S"
                                         << "3000"
                                         << "3000"
                                         << "1500 S 3000 3000";
    QTest::newRow("top beyond the screen") << "1500"
                                           << "S+1"
                                           << "3000"
                                           << "3000"
                                           << "1500 1000 3000 3000";
    // Only the width falls back to 8000. The zeros for left and top stay, as 0 is a valid place.
    QTest::newRow("width 1999") << "0"
                                << "0"
                                << "1999"
                                << "3000"
                                << "0 0 8000 3000";
    QTest::newRow("width 2000") << "0"
                                << "0"
                                << "2000"
                                << "3000"
                                << "0 0 2000 3000";
    QTest::newRow("height 499") << "0"
                                << "0"
                                << "3000"
                                << "499"
                                << "0 0 3000 8000";
    QTest::newRow("height 500") << "0"
                                << "0"
                                << "3000"
                                << "500"
                                << "0 0 3000 500";
  }
  void mainPosition() {
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, expected);
    Harness h;
    // This frame is neither loaded nor shown. It is there to ask for the screen's size in twips,
    // which has to be known before the settings are filled in.
    ui::frmMorvane probe(h.session);
    const double screenWidth = kit::ScreenWidthTwips(&probe), screenHeight = kit::ScreenHeightTwips(&probe);
    // Turns the marks of the rows into real numbers at run time, as the screen differs between
    // machines. Other texts go through unchanged, the empty one included.
    auto value = [&](QString text, double screen) {
      if (text == u"S") return QString::number(screen);
      if (text == u"S+1") return QString::number(screen + 1);
      return text;
    };
    const QStringList values{value(left, screenWidth), value(top, screenHeight), width, height};
    const std::u16string keys[] = {u"Main_Left", u"Main_Top", u"Main_Width", u"Main_Height"};
    for (int i = 0; i < 4; ++i) {
      if (!values[i].isEmpty()) h.Put(keys[i], values[i].toStdU16String());
    }
    auto window = std::make_unique<ui::frmMorvane>(h.session);
    QCOMPARE(window->MDIForm_Load(), LoadResult::Windowed);
    // The rule decides the values kept; the window is shown fitted into the screen, and a window the user did
    // not move or resize saves the values it was given.
    kit::SavePosition(*window, h.session, ui::frmMorvane::Position());
    const QStringList want = expected.split(u' ');
    for (int i = 0; i < 4; ++i) {
      // "S" means the width in the first column and the height in the second; the rows do not use
      // it for the last two.
      const double w = (want[i] == u"S") ? (i == 0 ? screenWidth : screenHeight) : want[i].toDouble();
      const double got = h.Get(keys[i]).toDouble();
      QVERIFY2(uitest::NearTwips(got, w, *window),
               qPrintable(QStringLiteral("%1: %2, wanted %3").arg(Q(keys[i])).arg(got).arg(w)));
    }
    // This holds for the rows with "S" as well. A window placed at the screen's full width would
    // lie outside it, so the place shown has to differ from the place kept.
    const QRect available = window->screen()->availableGeometry();
    QVERIFY2(available.contains(window->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(window->x())
                                                                    .arg(window->y())
                                                                    .arg(window->width())
                                                                    .arg(window->height())));
    QVERIFY(window->IsNormalState());
  }

  void dialogsAreBoundedPanesAreNot() {
    Harness h;
    // Tiled panes do not use their stored places, so Resize must be off for the Status values to
    // count.
    h.Put(u"Resize", u"False");
    h.Put(u"About_Left", u"-1");
    h.Put(u"About_Top", u"2000");
    h.Put(u"Status_Left", u"-600");
    h.Put(u"Status_Top", u"900");
    h.Put(u"Status_Width", u"3000");
    h.Put(u"Status_Height", u"2400");
    auto window = Open(h);
    const uitest::TwipsPlace about = uitest::PlaceOf(*window->About());
    // The dialog's left of -1 is out of range and becomes 1000, while the pane below keeps its
    // -600: a pane may reach beyond the edge of the client area. The comparison allows a small
    // difference because a place passes through whole pixels, and one pixel is 15 twips at 96 dpi.
    QVERIFY(uitest::NearTwips(about.left, 1000, *window));
    QVERIFY(uitest::NearTwips(about.top, 2000, *window));
    const uitest::TwipsPlace status = uitest::PlaceOf(*window->Status());
    QVERIFY(uitest::NearTwips(status.left, -600, *window));
    QVERIFY(uitest::NearTwips(status.top, 900, *window));
    QVERIFY(uitest::NearTwips(status.width, 3000, *window));
    QVERIFY(uitest::NearTwips(status.height, 2400, *window));
  }

  void closingNotNormalKeepsTheNormalExtents_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("stored");
    // The stored texts match the numbers of Qt's own flags, 2 for maximized and 1 for minimized.
    QTest::newRow("maximised") << int(Qt::WindowMaximized) << "2";
    QTest::newRow("minimised") << int(Qt::WindowMinimized) << "1";
  }
  void closingNotNormalKeepsTheNormalExtents() {
    QFETCH(int, state);
    QFETCH(QString, stored);
    Harness h;
    h.Put(u"Main_Left", u"1500");
    h.Put(u"Main_Top", u"1200");
    h.Put(u"Main_Width", u"6000");
    h.Put(u"Main_Height", u"5000");
    {
      // The block ends the first window's life before the second one is loaded from the same
      // session further down.
      auto window = Open(h);
      window->setWindowState(Qt::WindowState(state));
      window->close();
    }
    QCOMPARE(h.Get(u"Main_WindowState"), stored);
    // The values compared next would also be right if the same numbers had been written again. The
    // -1 shows that the extents were not written at all, so those of a maximized or minimized
    // window cannot replace them.
    QCOMPARE(IndexOf(h.settings.order, u"Main_Left"), -1);
    QCOMPARE(
        h.Get(u"Main_Left") + u' ' + h.Get(u"Main_Top") + u' ' + h.Get(u"Main_Width") + u' ' + h.Get(u"Main_Height"),
        QStringLiteral("1500 1200 6000 5000"));
    // The next start opens in that state over the earlier normal extents.
    auto again = std::make_unique<ui::frmMorvane>(h.session);
    QCOMPARE(again->MDIForm_Load(), LoadResult::Windowed);
    // The window state is a set of flags that can hold others besides this one, such as the active
    // flag, so it is tested with a mask and not for equality.
    QVERIFY(again->windowState() & Qt::WindowState(state));
    QVERIFY(uitest::NearTwips(uitest::PlaceOf(*again).width, 6000, *again));
  }

  void shutdownSavesEveryWindowInOrderAndTheOptionsLast() {
    Harness h;
    h.Put(u"Resize", u"False");
    {
      auto window = Open(h);
      // At 96 dpi these are 80 and 40 whole pixels, so the values come back from the window as
      // exactly 1200 and 600 when the shutdown saves them.
      window->Status()->move(kit::TwipsToPixelsX(1200, window.get()), kit::TwipsToPixelsY(600, window.get()));
      // Changed only in the session. That the store holds it at the end shows that the shutdown
      // writes the options and not just the window places.
      h.session.options.Filter = u"*.txt";
      window->mnuExit->trigger();
      QVERIFY(!window->isVisible());
    }
    const auto& order = h.settings.order;
    // One key stands for each step of the shutdown: the panes, the dialogs, the frame, then the
    // options, with the deletion and the flush at the end. A window added to the shutdown needs
    // its key here at its place in the order.
    const std::u16string firsts[] = {u"InDir_Left",     u"InFile_Left",      u"File_Left",    u"Status_Left",
                                     u"OutFile_Left",   u"About_Left",       u"Default_Left", u"Option_Left",
                                     u"MenuMente_Left", u"Main_WindowState", u"Main_Left",    u"Version",
                                     u"Font_Italic",    u"delete Morvane2",  u"flush"};
    // Starting at -1 makes a missing key fail too. IndexOf gives -1 for it, and -1 is not greater
    // than -1, so even the first key of the list has to be there.
    int previous = -1;
    for (const auto& key : firsts) {
      const int at = IndexOf(order, key);
      QVERIFY2(at > previous, qPrintable(Q(key)));
      previous = at;
    }
    // The loop above finds the first flush. This line adds that nothing is written after the last
    // one, as such a value would not be covered by it.
    QCOMPARE(order.back(), std::u16string(u"flush"));
    QCOMPARE(h.Get(u"Status_Left"), QStringLiteral("1200"));
    QCOMPARE(h.Get(u"Status_Top"), QStringLiteral("600"));
    QCOMPARE(h.Get(u"Version"), QStringLiteral("1.02"));
    QCOMPARE(h.Get(u"Filter"), QStringLiteral("*.txt"));
    // Nothing was stored for the frame, so the shutdown saves the places of a first start, 1000
    // for left and 8000 for width.
    QCOMPARE(h.Get(u"Main_Left"), QStringLiteral("1000"));
    QCOMPARE(h.Get(u"Main_Width"), QStringLiteral("8000"));
  }

  void panesSaveNothingWhenTiledOrNotNormal_data() {
    QTest::addColumn<bool>("resize");
    QTest::addColumn<bool>("maximised");
    // Either condition is enough by itself: tiled panes have places that follow from the client
    // area, and panes in a maximized frame do not have their normal ones.
    QTest::newRow("Resize on") << true << false;
    QTest::newRow("frame maximised") << false << true;
  }
  void panesSaveNothingWhenTiledOrNotNormal() {
    QFETCH(bool, resize);
    QFETCH(bool, maximised);
    Harness h;
    h.Put(u"Resize", resize ? u"True" : u"False");
    {
      auto window = Open(h);
      if (maximised) window->showMaximized();
      window->close();
    }
    // One key from each of the five panes, with the edges mixed so that left, top, width and
    // height are all covered.
    for (const auto* key : {u"InDir_Left", u"InFile_Top", u"File_Width", u"Status_Height", u"OutFile_Left"})
      QCOMPARE(IndexOf(h.settings.order, key), -1);
    // The dialog's place is still saved. This shows that the shutdown did run its saving, so the
    // -1 results above come from the panes being skipped.
    QVERIFY(IndexOf(h.settings.order, u"About_Left") >= 0);
  }

  void tilingFollowsTheClientArea() {
    Harness h;
    auto window = Open(h);
    window->resize(kit::TwipsToPixelsX(9000, window.get()), kit::TwipsToPixelsY(9000, window.get()));
    // Gives the event loop a turn so that the panes are laid out for the new size before they are
    // measured.
    QTest::qWait(1);
    const QWidget* client = window->MdiArea()->viewport();
    // The half is taken and rounded in twips and only then turned into pixels. A client area of
    // 600 pixels at 96 dpi is 9000 twips; the half of 4500 gives 300 pixels. Halving the pixels
    // directly could differ by one at odd widths.
    const int w = kit::TwipsToPixelsX(std::round(kit::PixelsToTwipsX(client->width(), client) / 2), client);
    QCOMPARE(window->Status()->x(), w);
    QCOMPARE(window->Status()->width(), w);
    QCOMPARE(window->InDir()->width(), w);
    // The file pane begins exactly where the folder pane ends, with no gap or overlap.
    QCOMPARE(window->InFile()->y(), window->InDir()->height());
  }

  // Back from maximized the panes are tiled again once the window system has settled, even where the resize it
  // reports at the change still has the maximized extent (Wine): here the stale layout is made by hand.
  void restoringFromMaximizedTilesThePanesAgain() {
    Harness h;
    auto window = Open(h);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->showMaximized();
    QTest::qWait(20);
    window->showNormal();
    QTest::qWait(20);
    // The panes still in a layout of another extent when the restore is told, and no resize after it.
    for (ui::PaneWindow* pane : window->Panes()) pane->setGeometry(0, 0, 40, 30);
    // The event carries the old state. The window itself is normal by now, so the two together
    // read as a return from maximized.
    QWindowStateChangeEvent restored(Qt::WindowMaximized);
    QApplication::sendEvent(window.get(), &restored);
    QTest::qWait(20);
    const QWidget* client = window->MdiArea()->viewport();
    // The wanted places come from the tiling function over the client area as it is now, so the
    // hand-made 40 by 30 layout cannot pass.
    const core::PaneTiling tiling =
        core::TilePanes(kit::PixelsToTwipsX(client->width(), client), kit::PixelsToTwipsY(client->height(), client));
    QCOMPARE(window->Status()->x(), kit::TwipsToPixelsX(tiling.status.left, client));
    QCOMPARE(window->Status()->width(), kit::TwipsToPixelsX(tiling.status.width, client));
    QCOMPARE(window->File()->y(), kit::TwipsToPixelsY(tiling.file.top, client));
  }

  // A size saved at another scale or on a larger screen is shown inside the screen; it is saved again as it was
  // unless the user moves or resizes the window, and then the place the user chose is saved.
  void aWindowLargerThanTheScreenIsShownInsideIt() {
    Harness h;
    h.Put(u"Main_Left", u"2000");
    h.Put(u"Main_Top", u"2000");
    // At 96 dpi this is 2800 pixels. The check further down that the window is narrower than that
    // shows that the fitting really took place.
    h.Put(u"Main_Width", u"42000");
    h.Put(u"Main_Height", u"27600");
    auto window = std::make_unique<ui::frmMorvane>(h.session);
    QCOMPARE(window->MDIForm_Load(), LoadResult::Windowed);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = window->screen()->availableGeometry();
    QVERIFY(available.contains(window->geometry()));
    QVERIFY(window->width() < kit::TwipsToPixelsX(42000, window.get()));
    kit::SavePosition(*window, h.session, ui::frmMorvane::Position());
    // Compared as exact text: the stored number itself is written back, not one worked out from
    // the fitted window. Otherwise each start on a small screen would shrink the saved size.
    QCOMPARE(h.Get(u"Main_Width"), QStringLiteral("42000"));
    QCOMPARE(h.Get(u"Main_Left"), QStringLiteral("2000"));
    // A change of size after the load counts as a new choice of place, so from here on the real
    // extent is saved instead of the 42000.
    window->resize(window->width() - 20, window->height() - 20);
    kit::SavePosition(*window, h.session, ui::frmMorvane::Position());
    QVERIFY(uitest::NearTwips(h.Get(u"Main_Width").toDouble(), kit::PixelsToTwipsX(window->width(), window.get()),
                              *window));
  }

  // The cancel button's place and width (twips) over client areas of these widths; 0 is the first start's own
  // size. It keeps 60 twips to the right edge and never comes closer than 60 twips to the half-width button.
  void theCancelButtonStaysBesideTheConversionButtons_data() {
    // The distance from the left never falls below 6795. At 10000 the button stands at 10000 - 60
    // - 1335 = 8605; at 8190 the same sum gives exactly 6795. Narrower than that, the button
    // shrinks instead of moving: 8000 would leave 8000 - 60 - 6795 = 1145. At 7000 only 145 would
    // be left, so it stays 855 wide and ends at 7650, beyond the edge.
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("left");   // -1: 60 + its width from the right edge
    QTest::addColumn<int>("width");  // -1: what is left between the half-width button and the right margin
    QTest::newRow("wide: W - 60 - 1335") << 10000 << -1 << 1335;
    QTest::newRow("just wide enough for its designed width") << 8190 << 6795 << 1335;
    QTest::newRow("the first start's window") << 0 << 6795 << -1;
    QTest::newRow("narrower: as wide as a conversion button, cut by the edge") << 7000 << 6795 << 855;
  }
  void theCancelButtonStaysBesideTheConversionButtons() {
    QFETCH(int, clientWidth);
    QFETCH(int, left);
    QFETCH(int, width);
    Harness h;
    auto window = Open(h);
    QWidget* client = window->MdiArea()->viewport();
    if (clientWidth > 0) {
      // The width is asked for the client area, but only the window can be resized. The difference
      // between the two is what surrounds the client area, and it is kept while the client part is
      // replaced.
      window->resize(window->width() - client->width() + kit::TwipsToPixelsX(clientWidth, client), window->height());
      QTest::qWait(1);
    }
    const double w = kit::PixelsToTwipsX(client->width(), client);
    // A -1 in the row is worked out from the width measured now. For the first row the left
    // follows from the width, for the first start the width follows from the left, so no row may
    // have -1 in both.
    const double wantLeft = left >= 0 ? left : w - 60 - width;
    const double wantWidth = width >= 0 ? width : w - 60 - 6795;
    const QRect cancel = window->btnCancel->geometry();
    const double gotLeft = kit::PixelsToTwipsX(cancel.x(), client);
    const double gotWidth = kit::PixelsToTwipsX(cancel.width(), client);
    QVERIFY2(uitest::NearTwips(gotLeft, wantLeft, *client), qPrintable(QString::number(gotLeft)));
    QVERIFY2(uitest::NearTwips(gotWidth, wantWidth, *client), qPrintable(QString::number(gotWidth)));
    const QRect halfWidth = window->btnExe[6]->geometry();
    // QRect's right() is the last pixel inside the rectangle, so one is added to reach the first
    // free one. The gap of 60 twips is 4 pixels at 96 dpi, and one pixel less is accepted for
    // rounding.
    QVERIFY(cancel.left() - (halfWidth.right() + 1) >= kit::TwipsToPixelsX(60, client) - 1);
    // From the first start on, all eight buttons are seen whole.
    if (clientWidth == 0 || clientWidth >= 8000) QVERIFY(cancel.right() < window->pnlMorvane->width());
  }

  void aStoredPositionThatIsNoNumberEndsTheProgram_data() {
    // Each row breaks one stored key and names the window whose load reads it. The messages are
    // compared to the letter: some names are in mixed capitals, and the last one has no program
    // name in front.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("frame") << "Main_Left"
                           << "Morvane2 frmMorvane MDIForm_Load ERR";
    QTest::newRow("frame state") << "Main_WindowState"
                                 << "Morvane2 frmMorvane MDIForm_Load ERR";
    QTest::newRow("folder pane") << "InDir_Top"
                                 << "Morvane2 mdiinDir Form_Load ERR";
    QTest::newRow("file pane") << "InFile_Width"
                               << "Morvane2 mdiinFile Form_Load ERR";
    QTest::newRow("target list") << "File_Left"
                                 << "Morvane2 mdiFile Form_Load ERR";
    QTest::newRow("run log") << "Status_Height"
                             << "Morvane2 mdiStatus Form_Load ERR";
    QTest::newRow("renamed files") << "OutFile_Top"
                                   << "Morvane2 mdiOutFile Form_Load ERR";
    QTest::newRow("options") << "Option_Left"
                             << "Morvane2 frmOption Form_Load ERR";
    QTest::newRow("default folder") << "Default_Width"
                                    << "Morvane2 frmDefault Form_Load ERR";
    QTest::newRow("alias maintenance") << "MenuMente_Top"
                                       << "frmMenuMente Form_Load ERR";
  }
  void aStoredPositionThatIsNoNumberEndsTheProgram() {
    QFETCH(QString, key);
    QFETCH(QString, message);
    Harness h;
    // Needed for the five pane rows: with Resize on, their keys would not be read and the load
    // would succeed.
    h.Put(u"Resize", u"False");
    h.Put(key.toStdU16String(), u"abc");
    const auto storedBefore = CurrentKeys(h);
    {
      auto window = Open(h, LoadResult::Failed);
      QVERIFY(window->ProgramEnded());
      QVERIFY(!AnyTopLevelVisible());
      window->close();  // ending the program saves nothing
    }
    // One message and no more: a pane's failure ends the load without the frame adding a report of
    // its own.
    QCOMPARE(h.ui.messages.size(), std::size_t(1));
    QCOMPARE(Q(h.ui.messages[0]), message);
    // The broken value must still be there as it was. Neither the failed load nor the close may
    // put a default in its place.
    QCOMPARE(CurrentKeys(h), storedBefore);
    QVERIFY(h.settings.order.empty());
  }

  // Tiled panes (Resize on) never read their stored places, so a broken one goes unnoticed.
  void aTiledPaneIgnoresAStoredPlaceThatIsNoNumber_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("folder pane") << "InDir_Top";
    QTest::newRow("file pane") << "InFile_Width";
    QTest::newRow("target list") << "File_Left";
    QTest::newRow("run log") << "Status_Height";
    QTest::newRow("renamed files") << "OutFile_Top";
  }
  void aTiledPaneIgnoresAStoredPlaceThatIsNoNumber() {
    QFETCH(QString, key);
    Harness h;
    // The keys of the rows are the same five that end the program in the test above, so the Resize
    // setting alone makes the difference.
    h.Put(u"Resize", u"True");
    h.Put(key.toStdU16String(), u"abc");
    auto window = Open(h);
    QVERIFY(window->isVisible());
    QVERIFY(!window->ProgramEnded());
    QVERIFY(h.ui.messages.empty());
  }

  void aBrokenAboutPlaceIsNotReported() {
    Harness h;
    // The same broken text in one of the other dialogs' places ends the program. For this dialog
    // the load goes on and stays silent.
    h.Put(u"About_Left", u"abc");
    auto window = Open(h);
    QVERIFY(window->isVisible());
    QVERIFY(h.ui.messages.empty());
  }

  void tooltipsFollowTip_data() {
    QTest::addColumn<bool>("tip");
    QTest::newRow("Tip on") << true;
    QTest::newRow("Tip off") << false;
  }
  void tooltipsFollowTip() {
    QFETCH(bool, tip);
    Harness h;
    h.Put(u"Tip", tip ? u"True" : u"False");
    auto window = Open(h);
    for (int i = 0; i < 7; ++i) {
      // The text of the table exactly; the keys are in the help.
      const QString want = tip ? Q(resMorvane::ResText(std::int16_t(20 + i))) : QString();
      QCOMPARE(window->btnExe[i]->toolTip(), want);
    }
    QCOMPARE(window->btnCancel->toolTip(), tip ? Q(resAll::ResText(10)) : QString());
    QCOMPARE(window->Status()->lstKekka->toolTip(), tip ? Q(resMorvane::ResText(5001)) : QString());
    // Turning the setting round must work on the open window, without a new load. With Tip on, the
    // tooltip is empty afterwards, so emptiness equals the value the row started with.
    window->SetToolTip(!tip);
    QCOMPARE(window->btnExe[0]->toolTip().isEmpty(), tip);
  }

  void theOptionsFontReachesTheButtons() {
    Harness h;
    // One stored font has to reach the frame's buttons, a list inside a pane and a label in a
    // dialog, so it is checked in all three places.
    h.Put(u"Font_Size", u"14");
    h.Put(u"Font_Bold", u"True");
    auto window = Open(h);
    for (QPushButton* button : window->btnExe) {
      QCOMPARE(button->font().pointSize(), 14);
      QVERIFY(button->font().bold());
    }
    QCOMPARE(window->btnCancel->font().pointSize(), 14);
    QCOMPARE(window->Status()->lstKekka->font().pointSize(), 14);
    QCOMPARE(window->About()->lblAboutTitle->font().pointSize(), 14);
    // The stored Windows name is drawn with an installed look-alike and stays stored as it was.
    QCOMPARE(window->btnExe[0]->font().family(), kit::DisplayFontFamily(u"ＭＳ 明朝"));
    QCOMPARE(Q(h.session.options.Font_Name), QStringLiteral("ＭＳ 明朝"));
  }

  // What the font dialog hands back ("cancel", or family/size/bold), and the Options afterwards.
  void fontDialog_data() {
    // "applied" tells whether the windows are redrawn. The stored name stays the Windows one as
    // long as the family handed back is its look-alike, even when the size or weight changes;
    // another family replaces it.
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<int>("storedSize");
    const QString lookAlike = kit::DisplayFontFamily(u"ＭＳ 明朝");
    QTest::newRow("cancelled") << QString() << 0.0 << false << false << "ＭＳ 明朝" << 10;
    QTest::newRow("unchanged look-alike") << lookAlike << 10.0 << false << false << "ＭＳ 明朝" << 10;
    // 10.5 differs from the stored 10, so the windows are redrawn, while the size read back as a
    // whole number is still 10.
    QTest::newRow("10.5 counts as a change") << lookAlike << 10.5 << false << true << "ＭＳ 明朝" << 10;
    QTest::newRow("bold") << lookAlike << 10.0 << true << true << "ＭＳ 明朝" << 10;
    QTest::newRow("other font") << "IPAGothic" << 12.0 << false << true << "IPAGothic" << 12;
    // -1: the largest size at which the buttons' captions still fit.
    QTest::newRow("beyond the size range") << "IPAGothic" << 100.0 << false << true << "IPAGothic" << -1;
  }
  void fontDialog() {
    QFETCH(QString, family);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(bool, applied);
    QFETCH(QString, storedName);
    QFETCH(int, storedSize);
    Harness h;
    auto window = Open(h);
    QFont initialSeen;
    // Stands in for the dialog, so the test needs no clicks. An empty result means cancelled, and
    // the font passed in is kept to check what the dialog would have started from.
    window->fontChooser = [&](const QFont& initial) -> std::optional<QFont> {
      initialSeen = initial;
      if (family.isEmpty()) return std::nullopt;
      QFont font(family);
      font.setPointSizeF(size);
      font.setBold(bold);
      return font;
    };
    // Marks on the windows: redrawn ones lose them, frmMenuMente keeps its load-time font.
    const QFont mark(QStringLiteral("IPAPGothic"), 31);
    // The marks are set by hand just before the command. A widget that still has its mark
    // afterwards was not given the options' font again.
    window->btnExe[3]->setFont(mark);
    window->Status()->lstKekka->setFont(mark);
    window->About()->btnOK->setFont(mark);
    window->MenuMente()->setFont(mark);

    window->mnuFont->trigger();
    QCOMPARE(initialSeen.pointSize(), 10);
    // The limit depends on the fonts and button widths at hand, so the row cannot name it. The
    // size found is taken over as the wanted one, after checking that it is in range and that each
    // caption fits; the checks below then use it like any other row.
    if (storedSize == -1) {
      storedSize = int(h.session.options.Font_Size);
      QVERIFY(storedSize >= 10 && storedSize < 72);
      QFont stored(family);
      stored.setPointSize(storedSize);
      for (QPushButton* button : window->btnExe)
        QVERIFY(QFontMetrics(stored).horizontalAdvance(button->text()) <= button->width());
    }
    QCOMPARE(Q(h.session.options.Font_Name), storedName);
    QCOMPARE(int(h.session.options.Font_Size), storedSize);
    // A cancelled dialog hands back no font, so the stored weight must then stay off.
    QCOMPARE(h.session.options.Font_Bold, bold && applied);
    QCOMPARE(window->btnExe[3]->font() != mark, applied);
    QCOMPARE(window->Status()->lstKekka->font() != mark, applied);
    QCOMPARE(window->About()->btnOK->font() != mark, applied);
    QCOMPARE(window->MenuMente()->font(), mark);
    if (applied) QCOMPARE(window->btnExe[3]->font().pointSize(), storedSize);
  }

  void theRealFontDialogStartsFromTheOptions() {
    Harness h;
    auto window = Open(h);
    QString family;
    double size = 0;
    // The value stays at -1 if the timer finds no font dialog, so the check for 0 below also fails
    // when nothing was opened.
    int effectsOffered = -1;
    bool sampleShown = false;
    QList<int> sizes;
    // The menu command returns only once the dialog is closed, so this has to run inside the
    // dialog's own event loop. The lambda only collects values: a failing check in here would
    // return before accept() and leave the dialog open with the test waiting.
    QTimer::singleShot(0, window.get(), [&] {
      auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      effectsOffered = 0;
      for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) effectsOffered += box->isVisible();
      family = dialog->currentFont().family();
      size = dialog->currentFont().pointSizeF();
      // The sample shows a text, in room of its own.
      for (QGroupBox* box : dialog->findChildren<QGroupBox*>()) {
        for (QLineEdit* sample : box->findChildren<QLineEdit*>()) {
          // The sample field has to hold some text and be at least two lines of its own font high,
          // so that it is not squeezed.
          sampleShown = !sample->text().isEmpty() && sample->height() >= 2 * sample->fontMetrics().height();
        }
      }
      // Only sizes the settings keep and the buttons' captions fit.
      for (QListView* list : dialog->findChildren<QListView*>()) {
        // The size list is recognized by its first entry being a number above 0. Family and style
        // names turn into 0 and give an empty list.
        const QStringList entries = list->model()->index(0, 0).data().toString().toInt() > 0
                                        ? qobject_cast<QStringListModel*>(list->model())->stringList()
                                        : QStringList();
        for (const QString& entry : entries) sizes << entry.toInt();
      }
      QFont chosen(QStringLiteral("IPAGothic"));
      chosen.setPointSize(12);
      dialog->setCurrentFont(chosen);
      dialog->accept();
    });
    window->mnuFont->trigger();
    QCOMPARE(effectsOffered, 0);  // no underline or strike-out to tick
    QVERIFY(sampleShown);
    // Stands before the search for the largest size on purpose: it also proves that the list is
    // not empty, and the result of max_element on an empty one must not be dereferenced.
    QVERIFY(sizes.contains(10));
    QFont largest(family);
    // If each caption fits at the largest size offered, it fits at the smaller ones as well, so
    // one size is enough to measure.
    largest.setPointSize(*std::max_element(sizes.begin(), sizes.end()));
    for (int listed : sizes) QVERIFY2(listed >= 8 && listed <= 72, qPrintable(QString::number(listed)));
    for (QPushButton* button : window->btnExe)
      QVERIFY(QFontMetrics(largest).horizontalAdvance(button->text()) <= button->width());
    QCOMPARE(family, kit::DisplayFontFamily(u"ＭＳ 明朝"));
    QCOMPARE(size, 10.0);
    QCOMPARE(Q(h.session.options.Font_Name), QStringLiteral("IPAGothic"));
    QCOMPARE(int(h.session.options.Font_Size), 12);
    QCOMPARE(window->btnExe[0]->font().family(), QStringLiteral("IPAGothic"));
  }

  // A stored family this system lacks: the dialog opens on the family the window draws with, lists each style
  // name once, and OK without a change keeps the stored name.
  void theFontDialogOpensOnTheFontInUse() {
    Harness h;
    h.Put(u"Font_Name", u"No Such Font 7");
    auto window = Open(h);
    // QFontInfo tells the family that is really drawn. The font's own family() would only repeat
    // the name that was asked for, which does not exist here.
    const QString inUse = QFontInfo(kit::OptionsFont(h.session.options)).family();
    QString opened;
    QStringList styles;
    QTimer::singleShot(0, window.get(), [&] {
      auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      opened = dialog->currentFont().family();
      const QList<QListView*> lists = dialog->findChildren<QListView*>();
      // Family, style and size, in the order the dialog makes them.
      if (lists.size() == 3) styles = qobject_cast<QStringListModel*>(lists[1]->model())->stringList();
      dialog->accept();
    });
    window->mnuFont->trigger();
    QCOMPARE(opened, inUse);
    QVERIFY(!styles.isEmpty());
    // Taking the duplicates out of a copy must change nothing. The check for an empty list above
    // is needed because two empty lists would be equal too.
    QStringList once = styles;
    once.removeDuplicates();
    QCOMPARE(styles, once);
    // The look-alike was only shown. Accepting it unchanged must not overwrite the name the user
    // had stored.
    QCOMPARE(Q(h.session.options.Font_Name), QStringLiteral("No Such Font 7"));
  }

  void theMenuBarHasTheFixedCaptions() {
    Harness h;
    auto window = Open(h);
    QStringList captions;
    for (QAction* action : window->menuBar()->actions()) captions << action->text();
    // The list is compared as a whole, so the order of the entries counts as well as the place of
    // each access key.
    QCOMPARE(captions, QStringList({"E(&x)it", "Fon(&t)", "(&L)og", "(&D)efault", "(&O)ption", "(&H)elp", "(&A)bout"}));
    QStringList subItems;
    for (QAction* action : window->mnuLog->actions()) subItems << action->text();
    for (QAction* action : window->mnuDefault->actions()) subItems << action->text();
    QCOMPARE(subItems, QStringList({"Log(&C)opy", "Log(&S)ave", "元に戻す(&U)", "InDirDefault"}));
  }

  // Menu_Enabled on the panes and what the one menu bar then offers.
  void menuBarFollowsThePanes_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("onlyCurrent");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all False") << "False" << false << false;
    QTest::newRow("all True") << "True" << false << true;
    QTest::newRow("all 0") << "0" << false << false;
    // A text that is no boolean leaves the menus on, while "False" and "0" turn them off.
    QTest::newRow("no boolean") << "abc" << false << true;
    QTest::newRow("current pane False") << "False" << true << false;
  }
  void menuBarFollowsThePanes() {
    QFETCH(QString, flag);
    QFETCH(bool, onlyCurrent);
    QFETCH(bool, enabled);
    Harness h;
    auto window = Open(h);
    // Makes the run log the current pane, so that the row with onlyCurrent switches off exactly
    // the pane the menu bar is following.
    window->MdiArea()->setActiveSubWindow(window->Status());
    for (ui::PaneWindow* pane : window->Panes()) {
      if (!onlyCurrent || pane == window->Status()) pane->Menu_Enabled(flag.toStdU16String());
    }
    for (QAction* action : window->menuBar()->actions()) QCOMPARE(action->isEnabled(), enabled);
    if (onlyCurrent) {
      // The other panes were not switched off, so moving to one of them must bring the menus back:
      // the bar takes its state from the current pane, not from the last call.
      window->MdiArea()->setActiveSubWindow(window->OutFile());
      for (QAction* action : window->menuBar()->actions()) QVERIFY(action->isEnabled());
    }
  }

  void runLocksTheWindowAndRefusesTheClose() {
    Harness h;
    testsupport::TempFolder folder;
    for (const auto* name : {u"a.txt", u"b.txt", u"c.txt"}) folder.Write(name, "x");
    for (const auto* name : {u"a.txt", u"b.txt", u"c.txt"}) h.session.targets.ListInAdd(folder.TextOf(name));
    auto window = Open(h);
    bool lockedDuringRun = false;
    int closesTried = 0;
    // Runs from the run's first pass through the event queue.
    QTimer::singleShot(0, window.get(), [&] {
      // Read in the middle of the run. Everything that could start a second run or leave the
      // program is off, and cancel is the one button that works.
      lockedDuringRun = window->Running() && !window->InDir()->isEnabled() && !window->mnuExit->isEnabled() &&
                        !window->btnExe[0]->isEnabled() && window->btnCancel->isEnabled();
      ++closesTried;
      window->close();
      // Ends the run after the refused close, while the click on the conversion button below has
      // not yet returned.
      window->btnCancel->click();
    });
    window->btnExe[0]->click();
    // Shows that the timer did fire within the click. Without it, a run that never went through
    // the event queue would leave the close untested.
    QCOMPARE(closesTried, 1);
    QVERIFY(lockedDuringRun);
    QVERIFY(window->isVisible());
    // The refused close must stop before the shutdown begins to save, or half of the places would
    // be written from a locked window.
    QVERIFY(h.settings.order.empty());
    // The log ends with text 30 after a cancelled run, where the completed silent run above ends
    // with text 31.
    QCOMPARE(Q(h.session.log.Line(h.session.log.Count() - 1)), Q(resAll::ResText(30)));
    QVERIFY(window->mnuExit->isEnabled());
    QVERIFY(window->InDir()->isEnabled());
    QVERIFY(!window->btnCancel->isEnabled());
    window->close();
    QVERIFY(!window->isVisible());
  }

  void logCommandsReachTheRunLog() {
    Harness h;
    auto window = Open(h);
    h.session.log.ListInAdd(u"[ a ]");
    h.session.log.ListInAdd(u"　終了");
    window->mnuLogCopy->trigger();
    // Each line gets its CR LF, the last one included, so the text ends with a line break.
    QCOMPARE(Q(h.ui.clipboard), QStringLiteral("[ a ]\r\n　終了\r\n"));
    window->mnuLogSave->trigger();
    QCOMPARE(h.ui.saveRequests.size(), std::size_t(1));
    QVERIFY(Q(h.ui.saveRequests[0]).startsWith(QStringLiteral(".LOG|LogFile(*.LOG)|*.LOG|")));
  }

  void helpOpensTheDocumentBesideTheProgramOrWhereItIsInstalled() {
    Harness h;
    auto window = Open(h);
    QUrl opened;
    window->urlOpener = [&](const QUrl& url) {
      opened = url;
      return true;
    };
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + "/help/index.html";
    // The first half of the test needs a program folder without the help file. It also keeps the
    // clean-up below from removing a file that the test did not make.
    QVERIFY(!QFileInfo::exists(beside));
    window->mnuHelp->trigger();
    // The ".." is resolved before the comparison, so a program in /x/bin gives
    // /x/share/doc/morvane2/help/index.html.
    QCOMPARE(opened, QUrl::fromLocalFile(QDir::cleanPath(dir + "/../share/doc/morvane2/help/index.html")));

    QVERIFY(QDir(dir).mkpath("help"));
    QFile file(beside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    window->mnuHelp->trigger();
    // File and folder are removed before the check. A failing check would leave the function, and
    // the file left behind would make the test above fail on its next run.
    QFile::remove(beside);
    QDir(dir).rmdir("help");
    QCOMPARE(opened, QUrl::fromLocalFile(beside));
  }

  // With nothing to show the help, a message names the file.
  void helpWithNoViewerSaysWhereTheFileIs() {
    Harness h;
    auto window = Open(h);
    window->urlOpener = [](const QUrl&) { return false; };
    window->mnuHelp->trigger();
    QCOMPARE(h.ui.messages.size(), std::size_t(1));
    const QString message = Q(h.ui.messages[0]);
    QVERIFY2(message.endsWith(QDir::toNativeSeparators(window->HelpUrl().toLocalFile())), qPrintable(message));
    // An opener that reports success adds no message, so the count stays at the one from the
    // failure before.
    window->urlOpener = [](const QUrl&) { return true; };
    window->mnuHelp->trigger();
    QCOMPARE(h.ui.messages.size(), std::size_t(1));
  }

  // The opener runs as a process of its own, watched from the event loop: the window goes on while it runs (a
  // generic xdg-open waits for the browser to close), and its failure, when it comes, shows the same message.
  void helpWatchesTheOpenerWithoutWaitingForIt() {
#ifdef _WIN32
    QSKIP("Windows opens the help through the shell, which answers at once");
#else
    testsupport::TempFolder temp;
    const QString mark = Q(temp.TextOf(u"browser closed"));
    const QString opener = Q(temp.TextOf(u"opener"));
    QFile script(opener);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Given the help's path, it waits as a browser would, then fails.
    script.write(QStringLiteral("#!/bin/sh\ncase \"$1\" in /*) ;; *) exit 9 ;; esac\n"
                                "while [ ! -e '%1' ]; do sleep 0.02; done\nexit 3\n")
                     .arg(mark)
                     .toUtf8());
    // Closed before it is run, so that the whole script is on disk and the file is no longer open
    // for writing.
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    Harness h;
    auto window = Open(h);
    window->helpOpener = opener;
    window->mnuHelp->trigger();  // returns while the opener still runs
    QTest::qWait(50);
    // The script is still waiting for the mark, so no message may be there yet. Had it been given
    // anything but an absolute path, it would have ended at once with code 9 and its message would
    // show up here.
    QVERIFY(h.ui.messages.empty());
    // Creating the file lets the script's loop end with code 3. The message then comes through the
    // event loop, which is why the next line waits for it instead of checking once.
    QFile(mark).open(QIODevice::WriteOnly);
    QTRY_COMPARE(h.ui.messages.size(), std::size_t(1));
    QVERIFY(Q(h.ui.messages[0]).endsWith(QDir::toNativeSeparators(window->HelpUrl().toLocalFile())));

    // An opener that cannot start, and one that succeeds.
    window->helpOpener = Q(temp.TextOf(u"no such program"));
    window->mnuHelp->trigger();
    QTRY_COMPARE(h.ui.messages.size(), std::size_t(2));
    window->helpOpener = QStringLiteral("true");
    window->mnuHelp->trigger();
    // The absence of a message cannot be waited for, so the test allows a fixed time in which a
    // wrong one would have arrived.
    QTest::qWait(200);
    QCOMPARE(h.ui.messages.size(), std::size_t(2));
#endif
  }

  void aboutIsShownModalFromTheMenu() {
    Harness h;
    auto window = Open(h);
    QWidget* modal = nullptr;
    // The command blocks until the dialog is closed, so the timer runs inside it, notes which
    // window is modal and closes it with Escape. The results are checked after the command has
    // returned.
    QTimer::singleShot(0, window.get(), [&] {
      modal = QApplication::activeModalWidget();
      QTest::keyClick(window->About(), Qt::Key_Escape);
    });
    window->mnuAbout->trigger();
    QCOMPARE(modal, static_cast<QWidget*>(window->About()));
    QVERIFY(!window->About()->isVisible());
  }
};

// The include of the .moc file belongs below the class: Q_OBJECT in a .cpp file needs its
// generated code compiled here, and Qt Test finds the slots to run through it.
MORVANE2_UI_TEST_MAIN(TestFrmMorvane)
#include "test_frmMorvane.moc"
