// SPDX-License-Identifier: GPL-3.0-or-later
// The window's undo (the (L)og menu's "元に戻す", Ctrl+Z): the question, the files put back on disk and in the run
// log's own lines, the renamed-files pane refreshed, and the item disabled while nothing can be undone or a run
// goes on.
#include "ui/frmMorvane.h"

#include "core/res/resAll.h"
#include "names/basAll.h"
#include "tests/core/JournalHome.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PaneTestSupport.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

using uitest::Harness;
using uitest::Q;

namespace {

QStringList LogLines(const core::Session& session) {
  QStringList lines;
  for (int i = 0; i < session.log.Count(); ++i) lines << Q(session.log.Line(i));
  return lines;
}

// Three lower-case files in the target list, each holding its own name.
struct ThreeFiles {
  testsupport::TempFolder temp;
  explicit ThreeFiles(core::Session& session) {
    for (const char16_t* name : {u"alpha.txt", u"beta.txt", u"gamma.txt"}) {
      temp.Write(name, "content of " + std::string(name, name + std::char_traits<char16_t>::length(name)));
      session.targets.ListInAdd(temp.TextOf(name));
    }
  }
  QStringList Names() const {
    QStringList names;
    for (const auto& name : temp.Names()) names << Q(name);
    return names;
  }
};

}  // namespace

class TestUndo : public QObject {
  Q_OBJECT

private slots:
  void theMenuTakesBackTheLastRunAfterTheQuestion() {
    coretest::JournalHome home;
    Harness h;
    ThreeFiles files(h.session);
    const auto contents = files.temp.Contents();
    auto window = panetest::Open(h);
    QVERIFY(!window->mnuLogUndo->isEnabled());  // nothing run yet
    bool disabledDuringRun = true;
    const int subscription = h.session.log.Subscribe([&](const core::ListChange&) {
      if (window->Running()) disabledDuringRun = disabledDuringRun && !window->mnuLogUndo->isEnabled();
    });
    window->btnExe[0]->click();
    h.session.log.Unsubscribe(subscription);
    QVERIFY(disabledDuringRun);
    QCOMPARE(files.Names(), (QStringList{"ALPHA.TXT", "BETA.TXT", "GAMMA.TXT"}));
    QCOMPARE(h.session.renamed.Count(), 3);
    QCOMPARE(window->mnuLogUndo->text(), QStringLiteral("元に戻す(&U)"));
    QVERIFY(window->mnuLogUndo->isEnabled());

    h.ui.answer = false;
    window->mnuLogUndo->trigger();
    QCOMPARE(h.ui.questions.size(), std::size_t(1));
    QCOMPARE(Q(h.ui.questions[0]), QStringLiteral("直前の変換（3件）を元に戻しますか？"));
    QCOMPARE(files.Names(), (QStringList{"ALPHA.TXT", "BETA.TXT", "GAMMA.TXT"}));  // No: nothing undone

    h.ui.answer = true;
    h.session.log.RefreshForm();
    window->mnuLogUndo->trigger();
    QCOMPARE(files.temp.Contents(), contents);
    // The last file renamed goes back first, each logged as a rename, and the lines end as a run's do.
    const QString gamma = Q(names::ShortDispPath(files.temp.TextOf(u"GAMMA.TXT")));
    const QStringList log = LogLines(h.session);
    QCOMPARE(log.size(), 14);
    QCOMPARE(log.mid(0, 4),
             (QStringList{"[ " + gamma + " ]", "　ファイル名を", "　[ gamma.txt ]", "　に変更しました"}));
    QCOMPARE(log[10], QStringLiteral("　[ alpha.txt ]"));
    // It ends as a run does: the tally, then the closing line.
    QCOMPARE(log.mid(12), (QStringList{"変更 3件　変更なし 0件　失敗 0件", "全て終了しました"}));
    // The renamed-files pane is refreshed: where the folder tells letter case apart the upper-case names are gone;
    // where it does not (Windows), they name the files again, now in the spelling on disk.
    if (QFileInfo::exists(Q(files.temp.TextOf(u"ALPHA.TXT")))) {
      QCOMPARE(h.session.renamed.Count(), 3);
      QCOMPARE(Q(names::FileNamePart(h.session.renamed.Entry(0), names::NativeStyle)), QStringLiteral("alpha.txt"));
    } else {
      QCOMPARE(h.session.renamed.Count(), 0);
    }
    QVERIFY(!window->mnuLogUndo->isEnabled());
  }

  void ctrlZAsksTheSameQuestion() {
    coretest::JournalHome home;
    Harness h;
    ThreeFiles files(h.session);
    auto window = panetest::Open(h);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->btnExe[2]->click();  // lower case: nothing to rename, nothing to undo
    QVERIFY(!window->mnuLogUndo->isEnabled());
    h.session.targets.ListInAdd(files.temp.TextOf(u"alpha.txt"));
    window->btnExe[0]->click();
    QVERIFY(window->mnuLogUndo->isEnabled());
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(h.ui.questions.size(), std::size_t(1));
    QCOMPARE(Q(h.ui.questions[0]), QStringLiteral("直前の変換（1件）を元に戻しますか？"));
    QCOMPARE(files.Names(), (QStringList{"alpha.txt", "beta.txt", "gamma.txt"}));
  }

  // After its own run the window knows what the undo can take back without reading the journal: a run that
  // renamed nothing leaves the run before it the one to undo.
  void aRunThatRenamedNothingLeavesTheUndoToTheRunBefore() {
    coretest::JournalHome home;
    Harness h;
    ThreeFiles files(h.session);
    auto window = panetest::Open(h);
    window->btnExe[0]->click();
    QVERIFY(window->mnuLogUndo->isEnabled());
    for (const char16_t* name : {u"ALPHA.TXT", u"BETA.TXT"}) h.session.targets.ListInAdd(files.temp.TextOf(name));
    window->btnExe[0]->click();  // the names are upper case already
    QVERIFY(window->mnuLogUndo->isEnabled());
    h.ui.answer = true;
    window->mnuLogUndo->trigger();
    QCOMPARE(h.ui.questions.size(), std::size_t(1));
    QCOMPARE(Q(h.ui.questions[0]), QStringLiteral("直前の変換（3件）を元に戻しますか？"));
    QCOMPARE(files.Names(), (QStringList{"alpha.txt", "beta.txt", "gamma.txt"}));
    QVERIFY(!window->mnuLogUndo->isEnabled());
  }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
