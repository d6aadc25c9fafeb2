// SPDX-License-Identifier: GPL-3.0-or-later
// The interactive run through the window on real files: what is locked and in which order, the repaint per file,
// failures kept, a cancel between two files, a second run on the rest, and no file lost.
#include "ui/frmMorvane.h"

#include "core/res/resAll.h"
#include "kit/FileList.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PaneTestSupport.h"
#include "ui/DragSourceList.h"
#include "ui/PaneWindow.h"
#include "ui/RunListModel.h"
#include "ui/mdiFile.h"
#include "ui/mdiInDir.h"
#include "ui/mdiInFile.h"
#include "ui/mdiOutFile.h"
#include "ui/mdiStatus.h"

#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <thread>

using uitest::Harness;
using uitest::Q;

namespace {

QStringList Targets(const core::Session& session) {
  QStringList entries;
  for (int i = 0; i < session.targets.Count(); ++i) entries << Q(session.targets.Entry(i));
  return entries;
}

QStringList Renamed(const core::Session& session) {
  QStringList entries;
  for (int i = 0; i < session.renamed.Count(); ++i) entries << Q(session.renamed.Entry(i));
  return entries;
}

QString LastLogLine(const core::Session& session) { return Q(session.log.Line(session.log.Count() - 1)); }

// Every caption the window is given, in order.
class CaptionRecorder : public QObject {
public:
  explicit CaptionRecorder(QWidget& window) : m_window(window) { window.installEventFilter(this); }
  QStringList captions;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &m_window && event->type() == QEvent::WindowTitleChange) captions << m_window.windowTitle();
    return false;
  }

private:
  QWidget& m_window;
};

// Notes the panes' enabled changes in the order they come, and what the target list showed on top whenever it was
// drawn during the run.
class Recorder : public QObject {
public:
  Recorder(ui::frmMorvane& window, core::Session& session) : m_window(window), m_session(session) {
    for (ui::PaneWindow* pane : window.Panes()) pane->installEventFilter(this);
    m_targets = window.File()->lstFile->viewport();
    m_targets->installEventFilter(this);
  }
  QStringList enabledChanges;
  int paintsDuringRun = 0;
  int paintsOffTheFileWorkedOn = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange && qobject_cast<ui::PaneWindow*>(watched)) {
      auto* widget = static_cast<QWidget*>(watched);
      enabledChanges << widget->objectName() + (widget->isEnabled() ? u'+' : u'-');
    } else if (watched == m_targets && event->type() == QEvent::Paint && m_window.Running()) {
      ++paintsDuringRun;
      const QListView* list = m_window.File()->lstFile;
      const int top = list->indexAt(QPoint(2, 2)).row();
      const int wanted = m_session.targets.TopLine();
      // The last files cannot come to the top where the list shows several rows: it is scrolled to its end then.
      const QScrollBar* bar = list->verticalScrollBar();
      if (top != wanted && !(top < wanted && bar->value() == bar->maximum())) ++paintsOffTheFileWorkedOn;
    }
    return false;
  }

private:
  ui::frmMorvane& m_window;
  core::Session& m_session;
  QObject* m_targets = nullptr;
};

// Ten files "f0.txt" to "f9.txt"; those in `taken` have their upper-case name already on disk, so the upper-case
// run cannot rename them.
struct TenFiles {
  testsupport::TempFolder temp;
  std::multiset<std::string> contents;
  explicit TenFiles(const std::vector<int>& taken = {}) {
    for (int i = 0; i < 10; ++i) temp.Write(Name(i, false), "file " + std::to_string(i));
    for (int i : taken) temp.Write(Name(i, true), "already there " + std::to_string(i));
    contents = testsupport::ContentSet(temp.Contents());
  }
  static std::u16string Name(int i, bool upper) {
    return (upper ? u"F" : u"f") + std::u16string(1, char16_t(u'0' + i)) + (upper ? u".TXT" : u".txt");
  }
  QString Of(int i, bool upper) const { return Q(temp.TextOf(Name(i, upper))); }
  void AddAll(core::Session& session) const {
    for (int i = 0; i < 10; ++i) session.targets.ListInAdd(temp.TextOf(Name(i, false)));
  }
  bool NothingLost() const { return testsupport::ContentSet(temp.Contents()) == contents; }
};

}  // namespace

class TestInteractiveRun : public QObject {
  Q_OBJECT

private slots:
  void allRenamedLocksEverythingInOrderAndUnlocks() {
    TenFiles files;
    Harness h;
    files.AddAll(h.session);
    auto window = panetest::Open(h);
    window->InDir()->DirName(files.temp.Text());
    ui::mdiInFile& filePane = *window->InFile();
    filePane.filFile->SetSelected(0, true);
    h.session.log.ListInAdd(u"an earlier line");
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Recorder recorder(*window, h.session);
    bool lockedSeen = false;
    int filesSeen = 0;
    const int subscription = h.session.log.Subscribe([&](const core::ListChange& change) {
      if (change.kind != core::ListChange::Kind::Inserted) return;
      if (!Q(h.session.log.Line(change.index)).startsWith(QStringLiteral("[ "))) return;
      ++filesSeen;
      if (filesSeen != 1) return;
      // While the first file is worked on.
      bool locked = window->Running() && window->btnCancel->isEnabled();
      for (QPushButton* button : window->btnExe) locked = locked && !button->isEnabled();
      for (ui::PaneWindow* pane : window->Panes())
        locked = locked && !pane->isEnabled() && !pane->AllMenuItemsEnabled();
      locked = locked && !window->mnuExit->isEnabled() && filePane.filFile->selectedItems().isEmpty();
      locked = locked && h.session.log.Count() == 1;  // emptied before the first file
      lockedSeen = locked;
    });
    window->btnExe[0]->click();
    h.session.log.Unsubscribe(subscription);

    QVERIFY(lockedSeen);
    QCOMPARE(filesSeen, 10);
    const QStringList order{"mdiInDir", "mdiInFile", "mdiFile", "mdiStatus", "mdiOutFile"};
    QStringList expected;
    for (const QString& pane : order) expected << pane + u'-';
    for (const QString& pane : order) expected << pane + u'+';
    QCOMPARE(recorder.enabledChanges, expected);
    // Drawn while the run goes on (once per screen frame), each time with the file being worked on at the top.
    QVERIFY(recorder.paintsDuringRun >= 1);
    QCOMPARE(recorder.paintsOffTheFileWorkedOn, 0);

    QVERIFY(Targets(h.session).isEmpty());
    QCOMPARE(LastLogLine(h.session), QStringLiteral("全て終了しました"));
    for (QPushButton* button : window->btnExe) QVERIFY(!button->isEnabled());
    QVERIFY(!window->btnCancel->isEnabled());
    for (ui::PaneWindow* pane : window->Panes()) QVERIFY(pane->isEnabled() && pane->AllMenuItemsEnabled());
    QVERIFY(window->mnuExit->isEnabled());
    QStringList renamed;
    for (int i = 0; i < 10; ++i) renamed << files.Of(i, true);
    QCOMPARE(Renamed(h.session), renamed);
    QCOMPARE(panetest::Shown(window->OutFile()->lstOutFile), renamed);
    // The file pane was read anew: it lists the new names.
    QCOMPARE(Q(filePane.filFile->List(0)), QStringLiteral("F0.TXT"));
    QVERIFY(files.NothingLost());
  }

  void failuresStayInTheirOrderAndCanBeRetried() {
#ifdef _WIN32
    QSKIP("the fixture needs f2.txt and F2.TXT side by side, which Windows cannot hold");
#endif
    TenFiles files({2, 5});
    Harness h;
    files.AddAll(h.session);
    auto window = panetest::Open(h);
    window->btnExe[0]->click();
    QCOMPARE(Targets(h.session), (QStringList{files.Of(2, false), files.Of(5, false)}));
    QVERIFY(panetest::SelectedRows(window->File()->lstFile).empty());
    for (QPushButton* button : window->btnExe) QVERIFY(button->isEnabled());
    QCOMPARE(Renamed(h.session).size(), 8);
    QVERIFY(files.NothingLost());
    // Another conversion on what is left: lower case is what the two already have.
    window->btnExe[2]->click();
    QVERIFY(Targets(h.session).isEmpty());
    QVERIFY(Q(h.session.log.Line(0)).startsWith(QStringLiteral("[ ")));
    QVERIFY(Q(h.session.log.Line(0)).contains(QStringLiteral("f2.txt")));
    QVERIFY(files.NothingLost());
  }

  // The cancel button is clicked while the third file is being renamed; the second file cannot be renamed.
  void cancelAfterTheThirdFileAndASecondRunOnTheRest() {
#ifdef _WIN32
    QSKIP("the fixture needs f1.txt and F1.TXT side by side, which Windows cannot hold");
#endif
    TenFiles files({1});
    Harness h;
    files.AddAll(h.session);
    auto window = panetest::Open(h);
    int filesSeen = 0;
    int closesTried = 0;
    const int subscription = h.session.log.Subscribe([&](const core::ListChange& change) {
      if (change.kind != core::ListChange::Kind::Inserted) return;
      if (!Q(h.session.log.Line(change.index)).startsWith(QStringLiteral("[ "))) return;
      if (++filesSeen == 3) {
        // Delivered as a user's click is: through the event queue, which the run empties between two files.
        QMetaObject::invokeMethod(window->btnCancel, "click", Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            window.get(),
            [&] {
              ++closesTried;
              window->close();
            },
            Qt::QueuedConnection);
      }
    });
    window->btnExe[0]->click();
    QCOMPARE(filesSeen, 3);
    QCOMPARE(closesTried, 1);
    QVERIFY(window->isVisible());  // the close was refused during the run
    QVERIFY(h.settings.order.empty());
    QCOMPARE(LastLogLine(h.session), QStringLiteral("中断しました"));
    QStringList left{files.Of(1, false)};
    for (int i = 3; i < 10; ++i) left << files.Of(i, false);
    QCOMPARE(Targets(h.session), left);
    QCOMPARE(Renamed(h.session), (QStringList{files.Of(0, true), files.Of(2, true)}));
    QVERIFY(!window->btnCancel->isEnabled());
    QVERIFY(!h.session.blnCancel);
    QVERIFY(files.NothingLost());
    // The list shows the first entry left, not the place where the run stopped.
    QCOMPARE(h.session.targets.TopLine(), 0);
    QCOMPARE(window->File()->lstFile->indexAt(QPoint(2, 2)).row(), 0);

    // The second run works on the rest only, with a log emptied first, and keeps the earlier renamed files.
    window->btnExe[0]->click();
    h.session.log.Unsubscribe(subscription);
    QCOMPARE(Targets(h.session), QStringList{files.Of(1, false)});
    QVERIFY(Q(h.session.log.Line(0)).startsWith(QStringLiteral("[ ")));
    QVERIFY(Q(h.session.log.Line(0)).contains(QStringLiteral("f1.txt")));
    QCOMPARE(LastLogLine(h.session), QStringLiteral("全て終了しました"));
    QStringList renamed{files.Of(0, true), files.Of(2, true)};
    for (int i = 3; i < 10; ++i) renamed << files.Of(i, true);
    QCOMPARE(Renamed(h.session), renamed);
    QVERIFY(files.NothingLost());
    window->close();
    QVERIFY(!window->isVisible());
  }

  // Ctrl+3 presses 小文字; during the run the caption counts the files done after "Morvane2 for Win32", once a
  // frame, and goes back to the plain caption at the end.
  void aKeyPressesAButtonAndTheCaptionCountsTheFiles() {
    TenFiles files;
    Harness h;
    files.AddAll(h.session);
    for (int i = 0; i < 10; ++i) QVERIFY(QFile::rename(files.Of(i, false), files.Of(i, true)));
    h.session.targets.RefreshForm();
    for (int i = 0; i < 10; ++i) h.session.targets.ListInAdd(files.temp.TextOf(TenFiles::Name(i, true)));
    auto window = panetest::Open(h);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList captions;
    const int subscription = h.session.log.Subscribe([&](const core::ListChange& change) {
      if (change.kind != core::ListChange::Kind::Inserted) return;
      if (captions.isEmpty() || captions.back() != window->windowTitle()) captions << window->windowTitle();
      // Each file takes longer than a frame: the caption follows the run.
      QTest::qWait(2);
    });
    QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier);
    h.session.log.Unsubscribe(subscription);
    QVERIFY(Targets(h.session).isEmpty());
    for (int i = 0; i < 10; ++i) QVERIFY(QFileInfo::exists(files.Of(i, false)));
    QVERIFY(files.NothingLost());

    QCOMPARE(window->windowTitle(), QStringLiteral("Morvane2 for Win32"));
    QVERIFY2(captions.size() >= 3, qPrintable(captions.join(u'|')));
    int last = -1;
    const QRegularExpression progress(QStringLiteral("^Morvane2 for Win32 - (\\d+) / 10$"));
    for (const QString& caption : captions) {
      const QRegularExpressionMatch match = progress.match(caption);
      QVERIFY2(match.hasMatch(), qPrintable(caption));
      QVERIFY(match.captured(1).toInt() >= last && match.captured(1).toInt() <= 10);
      last = match.captured(1).toInt();
    }
    QVERIFY(last >= 5);
    // A key of a disabled button does nothing: the list is empty now.
    QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(LastLogLine(h.session), QStringLiteral("全て終了しました"));
  }

  // A cancel before the file at `cancelAt` (-1: none) stops the run after exactly the files before it: the disk,
  // the tally, the target list and the caption's last count all say the same number.
  void cancelStopsAfterTheFilesDone_data() {
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<int>("done");
    QTest::addColumn<QString>("tally");
    QTest::addColumn<QString>("closing");
    const QString cancelled = QStringLiteral("中断しました");
    const QString finished = QStringLiteral("全て終了しました");
    QTest::newRow("before the first file")
        << 0 << QList<int>{} << 0 << QStringLiteral("変更 0件　変更なし 0件　失敗 0件") << cancelled;
    QTest::newRow("before the fourth file")
        << 3 << QList<int>{} << 3 << QStringLiteral("変更 3件　変更なし 0件　失敗 0件") << cancelled;
    QTest::newRow("before the last file")
        << 9 << QList<int>{} << 9 << QStringLiteral("変更 9件　変更なし 0件　失敗 0件") << cancelled;
    QTest::newRow("after a failure") << 5 << QList<int>{4} << 5 << QStringLiteral("変更 4件　変更なし 0件　失敗 1件")
                                     << cancelled;
    QTest::newRow("no cancel") << -1 << QList<int>{} << 10 << QStringLiteral("変更 10件　変更なし 0件　失敗 0件")
                               << finished;
    QTest::newRow("no cancel, the last file fails")
        << -1 << QList<int>{9} << 10 << QStringLiteral("変更 9件　変更なし 0件　失敗 1件") << finished;
  }

  void cancelStopsAfterTheFilesDone() {
    QFETCH(int, cancelAt);
    QFETCH(QList<int>, taken);
    QFETCH(int, done);
    QFETCH(QString, tally);
    QFETCH(QString, closing);
#ifdef _WIN32
    if (!taken.isEmpty()) QSKIP("the fixture needs f4.txt and F4.TXT side by side, which Windows cannot hold");
#endif
    TenFiles files(std::vector<int>(taken.begin(), taken.end()));
    Harness h;
    files.AddAll(h.session);
    auto window = panetest::Open(h);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CaptionRecorder recorder(*window);
    // Queued as a user's click is; the run lets it through before the next file.
    auto cancel = [&] { QMetaObject::invokeMethod(window->btnCancel, "click", Qt::QueuedConnection); };
    if (cancelAt == 0) cancel();
    int filesSeen = 0;
    const int subscription = h.session.log.Subscribe([&](const core::ListChange& change) {
      if (change.kind != core::ListChange::Kind::Inserted) return;
      if (!Q(h.session.log.Line(change.index)).startsWith(QStringLiteral("[ "))) return;
      if (++filesSeen == cancelAt) cancel();
    });
    window->btnExe[0]->click();
    h.session.log.Unsubscribe(subscription);

    QCOMPARE(filesSeen, done);
    QCOMPARE(LastLogLine(h.session), closing);
    QCOMPARE(Q(h.session.log.Line(h.session.log.Count() - 2)), tally);
    QStringList left;
    int renamedOnDisk = 0;
    for (int i = 0; i < 10; ++i) {
      const bool failed = taken.contains(i);
      if (i < done && !failed) {
        QVERIFY(QFileInfo::exists(files.Of(i, true)));
        ++renamedOnDisk;
      } else {
        QVERIFY(QFileInfo::exists(files.Of(i, false)));
        left << files.Of(i, false);
      }
    }
    QCOMPARE(renamedOnDisk, Renamed(h.session).size());
    QCOMPARE(Targets(h.session), left);
    QVERIFY(files.NothingLost());
    // The count the caption ends on is the run's, then the plain caption comes back.
    QVERIFY(recorder.captions.size() >= 2);
    QCOMPARE(recorder.captions.back(), QStringLiteral("Morvane2 for Win32"));
    QCOMPARE(recorder.captions[recorder.captions.size() - 2], QStringLiteral("Morvane2 for Win32 - %1 / 10").arg(done));
  }

  // A run of many files, a few of them slower than a frame so that frames come in between, with a failure and
  // (in one row) a cancel: at the end each list shows what a view built afresh over the same list shows, with the
  // core's selected flags; the log stands on its last line, scrolled to the bottom; the target list on its top.
  void theListsEndAsFreshViewsShowThem_data() {
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("every file") << -1;
    QTest::newRow("a cancel after 250 files") << 250;
  }

  void theListsEndAsFreshViewsShowThem() {
    QFETCH(int, cancelAt);
    constexpr int kFiles = 400;
    // Removed once listed: it fails and stays in the list (a name taken on disk would be the file itself where
    // letter case is not told apart).
    constexpr int kGone = 7;
    testsupport::TempFolder temp;
    auto name = [](int i, bool upper) {
      const std::string digits = std::to_string(1000 + i).substr(1);
      return QString::fromStdString((upper ? "G" : "g") + digits + (upper ? ".TXT" : ".txt")).toStdU16String();
    };
    for (int i = 0; i < kFiles; ++i) temp.Write(name(i, false), "file " + std::to_string(i));
    Harness h;
    for (int i = 0; i < kFiles; ++i) h.session.targets.ListInAdd(temp.TextOf(name(i, false)));
    std::filesystem::remove(temp.NativeOf(name(kGone, false)));
    const std::multiset<std::string> contents = testsupport::ContentSet(temp.Contents());
    auto window = panetest::Open(h);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    int filesSeen = 0;
    const int subscription = h.session.log.Subscribe([&](const core::ListChange& change) {
      if (change.kind != core::ListChange::Kind::Inserted) return;
      if (!Q(h.session.log.Line(change.index)).startsWith(QStringLiteral("[ "))) return;
      ++filesSeen;
      if (filesSeen % 90 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
      if (filesSeen == cancelAt) QMetaObject::invokeMethod(window->btnCancel, "click", Qt::QueuedConnection);
    });
    window->btnExe[0]->click();
    h.session.log.Unsubscribe(subscription);
    const int done = cancelAt < 0 ? kFiles : cancelAt;
    QCOMPARE(filesSeen, done);
    QCOMPARE(h.session.renamed.Count(), done - 1);
    QCOMPARE(h.session.targets.Count(), kFiles - done + 1);
    QVERIFY(testsupport::ContentSet(temp.Contents()) == contents);

    struct Case {
      QListView* view;
      ui::RunListModel* fresh;
      const core::ListNotifier* list;
    };
    QObject owner;
    const std::vector<Case> cases{
        {window->File()->lstFile, ui::RunListModel::ForTargets(h.session.targets, &owner), &h.session.targets},
        {window->Status()->lstKekka, ui::RunListModel::ForRunLog(h.session.log, &owner), &h.session.log},
        {window->OutFile()->lstOutFile, ui::RunListModel::ForRenamed(h.session.renamed, &owner), &h.session.renamed},
    };
    for (const Case& c : cases) {
      QListView fresh;
      fresh.setModel(c.fresh);
      QVERIFY(c.fresh->rowCount() > 0);
      QCOMPARE(panetest::Shown(c.view), panetest::Shown(&fresh));
    }
    // Nothing stays selected in the target list; the failure is still its first entry.
    QVERIFY(panetest::SelectedRows(window->File()->lstFile).empty());
    QCOMPARE(Q(h.session.targets.Entry(0)), Q(temp.TextOf(name(kGone, false))));
    QCOMPARE(window->File()->lstFile->indexAt(QPoint(2, 2)).row(), 0);
    QListView* log = window->Status()->lstKekka;
    QCOMPARE(log->currentIndex().row(), h.session.log.Count() - 1);
    QCOMPARE(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
    QVERIFY(log->verticalScrollBar()->maximum() > 0);
    QVERIFY(log->viewport()->rect().contains(log->visualRect(log->currentIndex())));
  }

  // Escape presses the cancel button during a run, and only then.
  void escapeCancelsARun() {
    TenFiles files;
    Harness h;
    files.AddAll(h.session);
    auto window = panetest::Open(h);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(!h.session.blnCancel);
    int filesSeen = 0;
    const int subscription = h.session.log.Subscribe([&](const core::ListChange& change) {
      if (change.kind != core::ListChange::Kind::Inserted) return;
      if (!Q(h.session.log.Line(change.index)).startsWith(QStringLiteral("[ "))) return;
      // A key as the user types it, handled where the run lets events through.
      if (++filesSeen == 2) QTimer::singleShot(0, window.get(), [&] { QTest::keyClick(window.get(), Qt::Key_Escape); });
    });
    window->btnExe[0]->click();
    h.session.log.Unsubscribe(subscription);
    QCOMPARE(filesSeen, 2);
    QCOMPARE(LastLogLine(h.session), QStringLiteral("中断しました"));
    QCOMPARE(Targets(h.session).size(), 8);
    QVERIFY(files.NothingLost());
  }
};

MORVANE2_UI_TEST_MAIN(TestInteractiveRun)
#include "test_interactiveRun.moc"
