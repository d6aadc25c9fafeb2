// SPDX-License-Identifier: GPL-3.0-or-later
// The file pane on real folders: the filter, the three add commands, the full target list, keys.
#include "ui/mdiInFile.h"

#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "kit/FileList.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PaneTestSupport.h"
#include "ui/mdiFile.h"
#include "ui/mdiInDir.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QPushButton>

#include <filesystem>
#include <optional>

using uitest::Harness;
using uitest::Q;

namespace {

// Names come back in the list's own order, so comparing the result with a QStringList checks the
// sorting as well as the content.
QStringList Listed(const kit::FileList& list) {
  QStringList names;
  for (int i = 0; i < list.ListCount(); ++i) names << Q(list.List(i));
  return names;
}

// Entries are full paths in the order they were added. Comparing them shows that new targets go to
// the end.
QStringList Targets(const core::Session& session) {
  QStringList entries;
  for (int i = 0; i < session.targets.Count(); ++i) entries << Q(session.targets.Entry(i));
  return entries;
}

// Gives ascending indexes into the list as it stands now, and an empty vector when nothing is
// selected. An index means another file once the list has been read again.
std::vector<int> SelectedEntries(const kit::FileList& list) {
  std::vector<int> selected;
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.Selected(i)) selected.push_back(i);
  }
  return selected;
}

// Adds the paths /elsewhere/0, /elsewhere/1 and so on. They have to differ, because a path already
// in the list is not added again. The digits are plain ASCII, so copying them char by char into a
// u16string is a correct conversion.
void FillTargets(core::Session& session, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    session.targets.ListInAdd(u"/elsewhere/" + std::u16string(number.begin(), number.end()));
  }
}

// The pane showing the folder, with the filter's input box answering as told.
ui::mdiInFile& ShowFolder(ui::frmMorvane& window, const std::u16string& folder) {
  // The folder is set on the folder pane, and the file pane is expected to follow it. Every test
  // that uses this helper therefore depends on that link too.
  window.InDir()->DirName(folder);
  return *window.InFile();
}

}  // namespace

// QTest runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. Each test builds its own Harness and window, so no targets or options carry over.
// The order matters: stored settings go into the Harness before the window opens, since the Filter
// is taken up at loading, and the folder is shown after that. Commands are then fired through the
// real menu actions and buttons, and the results are read from the list, the session and the
// recorded messages.
class TestMdiInFile : public QObject {
  Q_OBJECT

private slots:
  // The pattern entered in the filter's box, the files listed, and the Filter the Options keep.
  void patterns_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("refused");
    // The expected order ignores letter case: by character code aXc.doc would come before abc, as
    // X sorts before b. The hidden file and the folder that the test also creates are missing
    // here, because the pane lists neither.
    const QStringList all{"A.TXT", "abc", "aXc.doc", "b.txt", "notes.doc", "readme"};
    QTest::newRow("*.* lists every name, with or without a dot") << "*.*" << all << "*.*" << false;
    // Matching ignores letter case. The names .hidden.txt and folder.txt fit this pattern as well,
    // yet must stay out.
    QTest::newRow("*.txt against A.TXT") << "*.txt" << QStringList{"A.TXT", "b.txt"} << "*.txt" << false;
    // The pattern has to cover the whole name: aXc.doc starts with a fitting aXc but goes on after
    // it.
    QTest::newRow("a?c") << "a?c" << QStringList{"abc"} << "a?c" << false;
    // The matches of both patterns form one sorted list; they are not grouped by pattern.
    QTest::newRow("two patterns") << "*.txt;*.doc" << QStringList{"A.TXT", "aXc.doc", "b.txt", "notes.doc"}
                                  << "*.txt;*.doc" << false;
    // A refused pattern falls back to *.*, not to the *.doc that was in force before, so every
    // visible file is listed.
    QTest::newRow("a pattern holding a folder") << "sub/*.txt" << all << "*.*" << true;
    QTest::newRow("nothing but separators") << ";;" << all << "*.*" << true;
  }
  void patterns() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, listed);
    QFETCH(QString, filter);
    QFETCH(bool, refused);
    testsupport::TempFolder temp;
    for (const auto* name : {u"b.txt", u"A.TXT", u"abc", u"aXc.doc", u"notes.doc", u"readme", u".hidden.txt"})
      temp.Write(name, "x");
    temp.MakeFolder(u"folder.txt");
    Harness h;
    // The starting filter differs from the outcome of every row, so a command that did nothing
    // could not pass.
    h.Put(u"Filter", u"*.doc");
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    QCOMPARE(Listed(*pane.filFile), (QStringList{"aXc.doc", "notes.doc"}));
    QCOMPARE(pane.mnuFilter->text(), QStringLiteral("Filterの設定(*.doc)"));
    QString prompt, title, proposed;
    // Stands in for the dialog and records what it was asked. Capturing locals by reference works
    // because trigger() runs the whole command before it returns.
    pane.InputBox = [&](const std::u16string& p, const std::u16string& t, const std::u16string& a) {
      prompt = Q(p);
      title = Q(t);
      proposed = Q(a);
      return std::optional<std::u16string>(pattern.toStdU16String());
    };
    pane.mnuFilter->trigger();
    // The prompt names the filter still in force, *.doc, after a carriage return. The proposed
    // answer stays empty, so the old pattern is shown but not filled in.
    QCOMPARE(prompt, QStringLiteral("フィルターを入力してください。\r*.doc"));
    QCOMPARE(title, QStringLiteral("フィルター"));
    QVERIFY(proposed.isEmpty());
    QCOMPARE(Listed(*pane.filFile), listed);
    QCOMPARE(Q(h.session.options.Filter), filter);
    QCOMPARE(pane.mnuFilter->text(), QStringLiteral("Filterの設定(") + filter + u')');
    QCOMPARE(h.ui.messages.size(), std::size_t(refused ? 1 : 0));
    if (refused) {
      QCOMPARE(Q(h.ui.messages[0]),
               QStringLiteral("フィルターに不正な値が設定されました。初期値に戻します。（初期値　*.*）"));
    }
    // The new pattern is stored with the Options at shutdown.
    window->close();
    QCOMPARE(h.Get(u"Filter"), filter);
  }

  // The pop-up caption shows the pattern as typed: an ampersand, which file names may hold, marks no access key.
  void theFilterCaptionShowsAnAmpersandAsTyped() {
    testsupport::TempFolder temp;
    temp.Write(u"R&D plan.txt", "a");
    // This file is the counter-check: if the ampersand got lost on its way into the pattern, RD*
    // would list this name instead.
    temp.Write(u"RD plan.txt", "b");
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    pane.InputBox = [](const std::u16string&, const std::u16string&, const std::u16string&) {
      return std::optional<std::u16string>(u"R&D*");
    };
    pane.mnuFilter->trigger();
    QCOMPARE(Listed(*pane.filFile), QStringList{"R&D plan.txt"});
    QCOMPARE(Q(h.session.options.Filter), QStringLiteral("R&D*"));
    // The text the menu shows, access-key marks taken out.
    QCOMPARE(pane.mnuFilter->iconText(), QStringLiteral("Filterの設定(R&D*)"));
  }

  void anEmptyOrCancelledAnswerChangesNothing_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("emptied") << false;
    QTest::newRow("cancelled") << true;
  }
  void anEmptyOrCancelledAnswerChangesNothing() {
    QFETCH(bool, cancelled);
    testsupport::TempFolder temp;
    temp.Write(u"a.txt", "a");
    temp.Write(u"b.doc", "b");
    Harness h;
    // With *.txt in force b.doc is hidden, so a wrong reset to *.* would show up in the list as
    // well as in the option.
    h.Put(u"Filter", u"*.txt");
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    pane.InputBox = [&](const std::u16string&, const std::u16string&, const std::u16string&) {
      // Two different answers, no value for Cancel and a value holding an empty string for an
      // emptied box, must have the same effect.
      return cancelled ? std::nullopt : std::optional<std::u16string>(u"");
    };
    pane.mnuFilter->trigger();
    QCOMPARE(Listed(*pane.filFile), QStringList{"a.txt"});
    QCOMPARE(Q(h.session.options.Filter), QStringLiteral("*.txt"));
    QCOMPARE(pane.mnuFilter->text(), QStringLiteral("Filterの設定(*.txt)"));
  }

  // A stored Filter that no list can take would fail every start; it is reset like a refused one.
  void aStoredFilterThatIsRefusedIsReset() {
    testsupport::TempFolder temp;
    temp.Write(u"a.txt", "a");
    Harness h;
    h.Put(u"Filter", u"old/*.txt");
    auto window = panetest::Open(h);
    QVERIFY(window->isVisible());
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    QCOMPARE(Q(h.session.options.Filter), QStringLiteral("*.*"));
    QCOMPARE(pane.mnuFilter->text(), QStringLiteral("Filterの設定(*.*)"));
    QCOMPARE(Listed(*pane.filFile), QStringList{"a.txt"});
    // The reset is reported once, at loading. Showing a folder afterwards brings no second
    // message.
    QCOMPARE(h.ui.messages.size(), std::size_t(1));
  }

  // Five files, some selected; the command; what the target list then holds and which entries stay selected.
  void addCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<std::vector<int>>("selected");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<std::vector<int>>("selectedAfter");
    // The indexes count in the sorted list, so 1 and 3 are b.txt and d.txt although the files are
    // created in another order. A command that ran to its end leaves nothing selected.
    QTest::newRow("two of five selected")
        << "btnAdd" << std::vector<int>{1, 3} << QStringList{"b.txt", "d.txt"} << std::vector<int>{};
    QTest::newRow("none selected") << "btnAdd" << std::vector<int>{} << QStringList{} << std::vector<int>{};
    // The selected entry 4 (e.txt) must make no difference to what is added, and its selection is
    // cleared too.
    QTest::newRow("all listed files") << "btnAddAll" << std::vector<int>{4}
                                      << QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"} << std::vector<int>{};
  }
  void addCommands() {
    QFETCH(QString, command);
    QFETCH(std::vector<int>, selected);
    QFETCH(QStringList, added);
    QFETCH(std::vector<int>, selectedAfter);
    testsupport::TempFolder temp;
    for (const auto* name : {u"e.txt", u"c.txt", u"a.txt", u"d.txt", u"b.txt"}) temp.Write(name, "x");
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    for (int i : selected) pane.filFile->SetSelected(i, true);
    // The button is looked up by object name, so the names in the data rows must match those the
    // pane gives its buttons. A mismatch yields a null pointer here.
    pane.findChild<QPushButton*>(command)->click();
    QStringList expected;
    for (const QString& name : added) expected << Q(temp.TextOf(name.toStdU16String()));
    QCOMPARE(Targets(h.session), expected);
    QCOMPARE(SelectedEntries(*pane.filFile), selectedAfter);
    // The run buttons follow the target list: they are enabled exactly when it holds something.
    // The list starts empty, so that depends on this command alone.
    for (QPushButton* button : window->btnExe) QCOMPARE(button->isEnabled(), !added.isEmpty());
    QVERIFY(h.ui.messages.empty());
    QVERIFY(!panetest::Hourglass());
  }

  void aFileAlreadyListedOrGoneAddsNothingAndSaysNothing() {
    testsupport::TempFolder temp;
    for (const auto* name : {u"a.txt", u"b.txt", u"c.txt"}) temp.Write(name, "x");
    Harness h;
    // Already a target before the command, so b.txt keeps its first place and the new a.txt comes
    // after it.
    h.session.targets.ListInAdd(temp.TextOf(u"b.txt"));
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    std::filesystem::remove(temp.NativeOf(u"c.txt"));  // deleted between listing and adding
    for (int i = 0; i < 3; ++i) pane.filFile->SetSelected(i, true);
    pane.btnAdd->click();
    QCOMPARE(Targets(h.session), (QStringList{Q(temp.TextOf(u"b.txt")), Q(temp.TextOf(u"a.txt"))}));
    // The selection is cleared for the two skipped files as well, not just for the one that was
    // added.
    QVERIFY(SelectedEntries(*pane.filFile).empty());
    QVERIFY(h.ui.messages.empty());
  }

  // 999 targets and three files to add: the first gets in, the second brings the message (once, under the
  // hourglass), the command stops there.
  void aFullListStopsEachCommandOnce_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<std::vector<int>>("selectedAfter");
    // An entry is deselected once it has been dealt with. Here a.txt takes the last place, b.txt
    // meets the full list and the command stops, so entries 1 and 2 stay selected and show what
    // was left out.
    QTest::newRow("selected files") << "btnAdd" << std::vector<int>{1, 2};
    QTest::newRow("all files") << "btnAddAll" << std::vector<int>{};
    QTest::newRow("with subfolders") << "btnAddAllAll" << std::vector<int>{};
  }
  void aFullListStopsEachCommandOnce() {
    QFETCH(QString, command);
    QFETCH(std::vector<int>, selectedAfter);
    testsupport::TempFolder temp;
    for (const auto* name : {u"a.txt", u"b.txt", u"c.txt"}) temp.Write(name, "x");
    temp.MakeFolder(u"sub");
    temp.Write(u"sub/d.txt", "x");
    panetest::PointerHarness h;
    // The limit is 1000, so exactly one place is left.
    FillTargets(h.session, 999);
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    if (command == u"btnAdd") {
      for (int i = 0; i < 3; ++i) pane.filFile->SetSelected(i, true);
    }
    pane.findChild<QPushButton*>(command)->click();
    QCOMPARE(h.session.targets.Count(), 1000);
    // Entries count from 0, so 999 is the last of the 1000 places.
    QCOMPARE(Q(h.session.targets.Entry(999)), Q(temp.TextOf(u"a.txt")));
    QCOMPARE(h.ui.messages.size(), std::size_t(1));
    QCOMPARE(Q(h.ui.messages[0]), QStringLiteral("一度で実行できるファイル数は最大１０００までです。"));
    // Comparing the whole vector checks two things at once: there was one message, and the
    // hourglass was showing when it came. The next line checks that it is gone again afterwards.
    QCOMPARE(h.ui.hourglassAtMessage, std::vector<bool>{true});
    QVERIFY(!panetest::Hourglass());
    QCOMPARE(SelectedEntries(*pane.filFile), selectedAfter);
  }

  // The folder, subfolders A (with A/C) and B, and a hidden one: one level is visited, the filter everywhere.
  void addingWithSubfolders_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("added");
    // The folder's own files come first, then those of each subfolder in name order, A before B
    // although B is created first. A/C/c1.txt lies two levels down and .hidden is skipped, so
    // neither c1.txt nor h.txt appears even though both match.
    QTest::newRow("*.txt") << "*.txt" << QStringList{"top.txt", "A/a1.txt", "B/b1.txt"};
    QTest::newRow("*.*") << "*.*" << QStringList{"top.dat", "top.txt", "A/a1.txt", "B/b1.txt", "B/b2.dat"};
    QTest::newRow("no file matches") << "*.none" << QStringList{};
  }
  void addingWithSubfolders() {
    QFETCH(QString, filter);
    QFETCH(QStringList, added);
    testsupport::TempFolder temp;
    temp.Write(u"top.txt", "t");
    temp.Write(u"top.dat", "t");
    temp.MakeFolder(u"B");
    temp.Write(u"B/b2.dat", "b");
    temp.Write(u"B/b1.txt", "b");
    temp.MakeFolder(u"A");
    temp.Write(u"A/a1.txt", "a");
    temp.MakeFolder(u"A/C");
    temp.Write(u"A/C/c1.txt", "c");
    temp.MakeFolder(u".hidden");
    temp.Write(u".hidden/h.txt", "h");
    Harness h;
    h.Put(u"Filter", filter.toStdU16String());
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    // With *.none the list is empty and has no entry 0 to select. In the other rows the selection
    // is there to show that the command clears it.
    if (pane.filFile->ListCount() > 0) pane.filFile->SetSelected(0, true);
    pane.btnAddAllAll->click();
    QStringList expected;
    for (const QString& name : added) expected << Q(temp.TextOf(name.toStdU16String()));
    QCOMPARE(Targets(h.session), expected);
    QVERIFY(SelectedEntries(*pane.filFile).empty());
    for (QPushButton* button : window->btnExe) QCOMPARE(button->isEnabled(), !added.isEmpty());
  }

  void enterMovesToTheTargetListAndAddsNothing() {
    testsupport::TempFolder temp;
    temp.Write(u"a.txt", "a");
    Harness h;
    auto window = panetest::Open(h);
    window->activateWindow();
    // The key and focus checks need an active window; without one QApplication::focusWidget()
    // would not report the list.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    // A file is selected so that Return would have something to add if it acted like the add
    // button.
    pane.filFile->SetSelected(0, true);
    pane.filFile->setFocus();
    QTest::keyClick(pane.filFile, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->File()->lstFile));
    QCOMPARE(h.session.targets.Count(), 0);
  }

  void aFolderThatCannotBeOpenedListsTheCurrentFolder() {
    testsupport::TempFolder temp;
    temp.Write(u"here.txt", "h");
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that run later.
    const QString before = QDir::currentPath();
    QDir::setCurrent(Q(temp.Text()));
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = *window->InFile();
    pane.DirName(temp.TextOf(u"missing"));
    // DirName() reports the folder really listed, not the missing one that was asked for.
    QCOMPARE(Q(pane.DirName()), Q(temp.Text()));
    QCOMPARE(Listed(*pane.filFile), QStringList{"here.txt"});
    QDir::setCurrent(before);
  }

  void refreshAndThePopUpSelection() {
    testsupport::TempFolder temp;
    temp.Write(u"a.txt", "a");
    temp.Write(u"b.txt", "b");
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = ShowFolder(*window, temp.Text());
    QCOMPARE(pane.mnuRefresh->text(), QStringLiteral("リフレッシュ"));
    QCOMPARE(pane.mnuAll->text(), QStringLiteral("全て選択"));
    QCOMPARE(pane.mnuClear->text(), QStringLiteral("全て選択の解除"));
    pane.mnuAll->trigger();
    QCOMPARE(SelectedEntries(*pane.filFile), (std::vector<int>{0, 1}));
    // Written after the folder was listed, so the pane can learn of it only by reading the folder
    // again.
    temp.Write(u"c.txt", "c");
    pane.mnuRefresh->trigger();
    QCOMPARE(Listed(*pane.filFile), (QStringList{"a.txt", "b.txt", "c.txt"}));
    // Reading the folder again drops the selection, even for a.txt and b.txt, which are still
    // there.
    QVERIFY(SelectedEntries(*pane.filFile).empty());
    pane.mnuAll->trigger();
    pane.mnuClear->trigger();
    QVERIFY(SelectedEntries(*pane.filFile).empty());
  }

  // A right-button press pops the menu up over the list and the pane's background, not over the add buttons.
  void thePopUpOpensOnTheListAndTheBackgroundOnly_data() {
    QTest::addColumn<QString>("surface");
    QTest::addColumn<bool>("opens");
    QTest::newRow("file list") << "filFile" << true;
    QTest::newRow("background") << "mdiInFile_client" << true;
    QTest::newRow("add the selected files") << "btnAdd" << false;
    QTest::newRow("add all files") << "btnAddAll" << false;
    QTest::newRow("add with subfolders") << "btnAddAllAll" << false;
  }
  void thePopUpOpensOnTheListAndTheBackgroundOnly() {
    QFETCH(QString, surface);
    QFETCH(bool, opens);
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = *window->InFile();
    const std::optional<bool> opened =
        panetest::RightPressOpensPopUp(pane, surface, QStringLiteral("mdiInFile_client"));
    // Must come before the dereference below: no value is a different outcome from a press that
    // opened nothing.
    QVERIFY(opened.has_value());
    QCOMPARE(*opened, opens);
  }

  void buttonsStandInARowBelowTheList() {
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInFile& pane = *window->InFile();
    const QWidget* c = pane.Client();
    // The one gap used all round: 60 twips, which is 4 pixels at 96 dpi, as a twip is 1/1440 inch.
    const int px60 = kit::TwipsToPixelsX(60, c);
    QCOMPARE(pane.filFile->pos(), QPoint(px60, px60));
    QCOMPARE(pane.btnAdd->x(), px60);
    // Left margin, first button, gap: with 4-pixel gaps and a button 50 pixels wide, the second
    // starts at 58. One pixel of tolerance allows for positions and sizes being rounded from twips
    // separately.
    QVERIFY(std::abs(pane.btnAddAll->x() - (pane.btnAdd->width() + 2 * px60)) <= 1);
    QVERIFY(std::abs(pane.btnAddAllAll->x() - (pane.btnAddAll->x() + pane.btnAddAll->width() + px60)) <= 1);
    QVERIFY(std::abs(pane.btnAdd->y() - (pane.filFile->y() + pane.filFile->height() + px60)) <= 1);
    // The list takes the height that the button row and its margins leave over, so the row ends
    // one gap above the lower edge.
    QVERIFY(std::abs(c->height() - (pane.btnAdd->y() + pane.btnAdd->height() + px60)) <= 1);
    QCOMPARE(pane.btnAddAllAll->y(), pane.btnAdd->y());
    QVERIFY(pane.btnAdd->text().isEmpty());
    QVERIFY(!pane.btnAdd->icon().isNull());
    QVERIFY(!pane.btnAddAllAll->icon().isNull());
  }
};

// The class uses Q_OBJECT inside a .cpp file, so its generated .moc has to be included below the
// class definition; without it the meta-object code would be missing when linking.
MORVANE2_UI_TEST_MAIN(TestMdiInFile)
#include "test_mdiInFile.moc"
