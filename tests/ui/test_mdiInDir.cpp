// SPDX-License-Identifier: GPL-3.0-or-later
// The folder pane on real folders: positions and keys, drives, the start-up folder, the aliases and their keys.
#include "ui/mdiInDir.h"

#include "core/FileNames.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "dialogs/frmMenuMente.h"
#include "kit/DriveList.h"
#include "kit/FileList.h"
#include "kit/FolderList.h"
#include "names/basAll.h"
#include "platform/Volumes.h"
#include "tests/core/JournalHome.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PaneTestSupport.h"
#include "ui/mdiInFile.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <filesystem>
#include <memory>
#include <optional>

using uitest::Harness;
using uitest::Q;

namespace {

const std::u16string kApp = u"Pelkora's Soft";

// The alias items the pop-up shows, as "name" texts in menu order.
QStringList ShownAliases(const ui::mdiInDir& pane) {
  QStringList names;
  for (QAction* item : pane.mnuAddDir) {
    // The container also holds items that are hidden, so the filter makes the size of the result
    // the number of aliases on show. The text is the raw menu text, in which an ampersand appears
    // doubled.
    if (item->isVisible()) names << item->text();
  }
  return names;
}

// Holds for 0 to 9 only, which covers the ten alias slots; 10 would give ":" instead of two
// digits.
std::u16string Digit(int i) { return std::u16string(1, char16_t(u'0' + i)); }

// Slot 3 fills Dir_In_DirName3 and Dir_In_DirDir3. The pane reads these keys while it opens, so
// the tests call this before panetest::Open.
void PutAlias(Harness& h, int slot, const std::u16string& name, const std::u16string& dir) {
  h.Put(u"Dir_In_DirName" + Digit(slot), name);
  h.Put(u"Dir_In_DirDir" + Digit(slot), dir);
}

// The alias keys written at shutdown, "name|folder" per slot.
QStringList StoredAliases(const Harness& h) {
  QStringList stored;
  // The result has ten entries whatever is stored, and a slot with neither name nor folder comes
  // out as "|". Comparing the whole list therefore also shows that unused slots were written
  // empty.
  for (int i = 0; i < 10; ++i)
    stored << h.Get(u"Dir_In_DirName" + Digit(i)) + u'|' + h.Get(u"Dir_In_DirDir" + Digit(i));
  return stored;
}

// A folder tree: root/{alpha, Beta, gamma/{deep}}, with files in gamma for the file pane.
struct Tree {
  // The mixed case of the names matters: by character code "Beta" would sort before "alpha", so
  // the order alpha, Beta, gamma shows that letter case is ignored. The folder with a leading dot
  // must not turn up in the counts.
  testsupport::TempFolder temp;
  Tree() {
    temp.MakeFolder(u"alpha");
    temp.MakeFolder(u"Beta");
    temp.MakeFolder(u"gamma");
    temp.MakeFolder(u"gamma/deep");
    temp.MakeFolder(u".hidden");
    temp.Write(u"gamma/inside.txt", "g");
  }
  std::u16string Of(const std::u16string& name) const { return temp.TextOf(name); }
};

// Keeps the process's current folder for the fall-backs and gives it back afterwards.
class CurrentFolder {
public:
  // The initialiser reads the old folder before the body changes it. The current folder belongs to
  // the whole process, so a test that left it changed would affect the ones after it.
  explicit CurrentFolder(const std::u16string& path) : m_before(QDir::currentPath()) { QDir::setCurrent(Q(path)); }
  // Tests declare this object after their Tree, so it is destroyed first and the process has left
  // the temporary folder before the Tree goes.
  ~CurrentFolder() { QDir::setCurrent(m_before); }

private:
  QString m_before;
};

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name. Tests fill the harness's store first, then open the window,
// because aliases and the start-up folder are read on opening. The harness is declared before the
// window so that it outlives it. Values written back are checked after the window has been closed.
class TestMdiInDir : public QObject {
  Q_OBJECT

private slots:
  void theFolderListShowsTheChainAndTheSubfolders() {
    Tree tree;
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    // DirName with an argument opens a folder; without one it returns the folder that is open.
    pane.DirName(tree.temp.Text());
    const kit::FolderList& list = *pane.dlbDir;
    // Subfolders count from 0 upwards and the chain of parents runs downwards from -1. For /a/b,
    // -1 is /a/b itself, -2 is /a and -3, which is -ChainCount(), is the root.
    QCOMPARE(Q(list.List(-1)), Q(tree.temp.Text()));
    QCOMPARE(Q(list.List(-2)), Q(names::DirNamePart(tree.temp.Text())));
    QCOMPARE(Q(list.List(-list.ChainCount())), Q(uitest::RootOf(tree.temp.Text())));
    // Name order regardless of letter case; hidden folders left out.
    QCOMPARE(list.ListCount(), 3);
    QCOMPARE(Q(list.List(0)) + u' ' + Q(list.List(1)) + u' ' + Q(list.List(2)),
             Q(tree.Of(u"alpha")) + u' ' + Q(tree.Of(u"Beta")) + u' ' + Q(tree.Of(u"gamma")));
    QCOMPARE(pane.txtDir->text(), Q(names::ShortDispPath(core::LongPathGet(tree.temp.Text()))));
    QCOMPARE(Q(pane.DirName()), Q(tree.temp.Text()));
    // The file pane was never addressed here; it has to follow the folder pane by itself.
    QCOMPARE(Q(window->InFile()->filFile->Path()), Q(tree.temp.Text()));
  }

  // From gamma (subfolders: deep only) or from the root of the tree (alpha, Beta, gamma): the highlighted
  // position, the key, and where the path is then.
  void keysOpenFolders_data() {
    // An empty name in "start" or "expected" stands for the root of the tree.
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    // The three Backspace rows follow one rule: the entry one position above the highlight is
    // opened. From -1 that is -2, the parent; from 0 it is -1, the folder already open, so nothing
    // changes; from 2 it is 1, Beta.
    QTest::newRow("Backspace on the current folder: its parent") << "gamma" << -1 << int(Qt::Key_Backspace) << "";
    QTest::newRow("Backspace on the first subfolder: no change") << "" << 0 << int(Qt::Key_Backspace) << "";
    QTest::newRow("Backspace on subfolder 2: subfolder 1") << "" << 2 << int(Qt::Key_Backspace) << "Beta";
    QTest::newRow("Enter on a subfolder opens it") << "" << 1 << int(Qt::Key_Return) << "Beta";
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so both
    // need a row.
    QTest::newRow("Enter on the keypad too") << "gamma" << 0 << int(Qt::Key_Enter) << "gamma/deep";
    QTest::newRow("Enter on the parent") << "gamma" << -2 << int(Qt::Key_Return) << "";
    QTest::newRow("Enter on the current folder: no change") << "gamma" << -1 << int(Qt::Key_Return) << "gamma";
    QTest::newRow("an arrow key only moves the highlight") << "" << 0 << int(Qt::Key_Down) << "";
  }
  void keysOpenFolders() {
    QFETCH(QString, start);
    QFETCH(int, highlighted);
    QFETCH(int, key);
    QFETCH(QString, expected);
    Tree tree;
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    auto path = [&](const QString& name) { return name.isEmpty() ? tree.temp.Text() : tree.Of(name.toStdU16String()); };
    // The folder has to be opened before the highlight is set, because a position has a meaning
    // only within the list of that folder.
    pane.DirName(path(start));
    pane.dlbDir->SetListIndex(highlighted);
    QTest::keyClick(pane.dlbDir, Qt::Key(key));
    QCOMPARE(Q(pane.dlbDir->Path()), Q(path(expected)));
    // Every change reaches the shortened text and the file pane.
    QCOMPARE(pane.txtDir->text(), Q(names::ShortDispPath(path(expected))));
    QCOMPARE(Q(window->InFile()->filFile->Path()), Q(path(expected)));
    // The path check alone would also pass if the key did nothing, so this row also checks that
    // the highlight went from 0 to 1.
    if (key == Qt::Key_Down) QCOMPARE(pane.dlbDir->ListIndex(), highlighted + 1);
  }

  void enterInTheDriveListMovesToTheFolderList() {
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    window->activateWindow();
    // QApplication::focusWidget() returns null while no window of the program is active, so the
    // focus check below needs an active window first.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    pane.drvDrive->setFocus();
    // Taken before the key press, to show that Enter moves the focus without opening another
    // folder.
    const std::u16string before = pane.dlbDir->Path();
    QTest::keyClick(pane.drvDrive, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pane.dlbDir));
    QCOMPARE(Q(pane.dlbDir->Path()), Q(before));
  }

  // Two volumes of our own: "/" and a folder standing for a mounted medium.
  void drivesFollowTheFolderAndChooseTheirCurrentFolder() {
#ifdef _WIN32
    // QSKIP leaves the function, so the volume source is still untouched at this point.
    QSKIP("volumes inside a folder are POSIX mount points; a Windows drive is its letter");
#endif
    Tree tree;
    tree.temp.MakeFolder(u"volume");
    tree.temp.MakeFolder(u"volume/photos");
    const std::u16string volume = tree.Of(u"volume");
    // This folder is never made; the path exists only as text and so stands for a drive that
    // cannot be opened.
    const std::u16string gone = tree.Of(u"unplugged");
    // The order here gives the positions in the drive list: 0 is "/", 1 the volume, 2 the missing
    // one. The lambda refers to the local strings, so it must not be called once they are gone.
    platform::SetVolumeSource([&] { return std::vector<platform::Volume>{{u"/", {}}, {volume, {}}, {gone, {}}}; });
    // The machine's own volumes again after the test, also when a check fails.
    const std::shared_ptr<void> restore(nullptr, [](void*) { platform::SetVolumeSource({}); });
    {
      Harness h;
      auto window = panetest::Open(h);
      ui::mdiInDir& pane = *window->InDir();
      pane.DirName(tree.Of(u"gamma"));
      QCOMPARE(Q(pane.drvDrive->Drive()), QStringLiteral("/"));
      // Walking into the volume moves the drive list along, without opening anything else.
      pane.DirName(tree.Of(u"volume/photos"));
      // The folder lies below "/" as well as below the volume; the more specific of the two has to
      // win.
      QCOMPARE(Q(pane.drvDrive->Drive()), Q(volume));
      QCOMPARE(Q(pane.dlbDir->Path()), Q(tree.Of(u"volume/photos")));
      // Back on "/", choosing the volume opens the folder last visited there.
      pane.DirName(tree.Of(u"alpha"));
      // Position 1 is the volume. It opens at photos and not at its own top, because photos was
      // the folder last open there.
      pane.drvDrive->setCurrentIndex(1);
      QCOMPARE(Q(pane.dlbDir->Path()), Q(tree.Of(u"volume/photos")));
      QCOMPARE(Q(window->InFile()->filFile->Path()), Q(tree.Of(u"volume/photos")));
      // A drive that cannot be opened: the drive list returns to the folder's drive; no message.
      pane.drvDrive->setCurrentIndex(2);
      QCOMPARE(Q(pane.dlbDir->Path()), Q(tree.Of(u"volume/photos")));
      QCOMPARE(Q(pane.drvDrive->Drive()), Q(volume));
      QVERIFY(h.ui.messages.empty());
    }
  }

  void refreshShowsFoldersMadeOutside() {
    Tree tree;
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    pane.DirName(tree.temp.Text());
    tree.temp.MakeFolder(u"later");
    // std::filesystem::remove deletes only empty folders, so the file and the inner folder have to
    // go before gamma.
    std::filesystem::remove(tree.temp.NativeOf(u"gamma/inside.txt"));
    std::filesystem::remove(tree.temp.NativeOf(u"gamma/deep"));
    std::filesystem::remove(tree.temp.NativeOf(u"gamma"));
    QCOMPARE(pane.dlbDir->ListCount(), 3);
    pane.mnuRefresh->trigger();
    // The count is 3 before and after, since gamma went and "later" came. The entry at position 2
    // is what tells the two states apart.
    QCOMPARE(pane.dlbDir->ListCount(), 3);
    QCOMPARE(Q(pane.dlbDir->List(2)), Q(tree.Of(u"later")));
  }

  // What the store holds (absent: "-"), where the pane opens, and what it writes back at shutdown.
  void startUpFolder_data() {
    // The rows pin down one choice: with Dir_In_Yuko true or absent the pane opens Dir_In, with it
    // false OldDir_In. If the chosen folder is missing, or the store is empty, the process's
    // current folder is used.
    QTest::addColumn<QString>("dirIn");
    QTest::addColumn<QString>("yuko");
    QTest::addColumn<QString>("oldDirIn");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("storedYuko");
    // "cwd" is the process's current folder, the other names are folders of the tree; "gone" is missing.
    QTest::newRow("empty store") << "-"
                                 << "-"
                                 << "-"
                                 << "cwd"
                                 << "True";
    QTest::newRow("fixed folder in force") << "alpha"
                                           << "True"
                                           << "Beta"
                                           << "alpha"
                                           << "True";
    QTest::newRow("the folder of the last exit") << "alpha"
                                                 << "False"
                                                 << "Beta"
                                                 << "Beta"
                                                 << "False";
    // "0" is read as false and written back as "False", so the stored form of the switch is
    // normalised at shutdown.
    QTest::newRow("a number as the switch") << "alpha"
                                            << "0"
                                            << "Beta"
                                            << "Beta"
                                            << "False";
    QTest::newRow("fixed folder gone") << "gone"
                                       << "True"
                                       << "Beta"
                                       << "cwd"
                                       << "True";
    QTest::newRow("last folder gone") << "alpha"
                                      << "False"
                                      << "gone"
                                      << "cwd"
                                      << "False";
  }
  void startUpFolder() {
    QFETCH(QString, dirIn);
    QFETCH(QString, yuko);
    QFETCH(QString, oldDirIn);
    QFETCH(QString, opens);
    QFETCH(QString, storedYuko);
    Tree tree;
    tree.temp.MakeFolder(u"cwd");
    // Has to be in place before the window opens, since the fall-back is taken from the current
    // folder at that time.
    CurrentFolder cwd(tree.Of(u"cwd"));
    Harness h;
    auto folder = [&](const QString& name) { return tree.Of(name.toStdU16String()); };
    // A "-" leaves the key out altogether, which is a different case from storing an empty value.
    if (dirIn != u"-") h.Put(u"Dir_In", folder(dirIn));
    if (yuko != u"-") h.Put(u"Dir_In_Yuko", yuko.toStdU16String());
    if (oldDirIn != u"-") h.Put(u"OldDir_In", folder(oldDirIn));
    {
      auto window = panetest::Open(h);
      QCOMPARE(Q(window->InDir()->DirName()), Q(folder(opens)));
      QCOMPARE(Q(window->InFile()->DirName()), Q(folder(opens)));
      QVERIFY(h.ui.messages.empty());
      // No row starts in gamma, so finding gamma under OldDir_In afterwards shows that the folder
      // open at the exit was saved, not the one at the start.
      window->InDir()->DirName(tree.Of(u"gamma"));
      window->close();
    }
    // Dir_In does not follow the move to gamma. With nothing stored it becomes the folder the pane
    // started in; a stored folder is written back unchanged, even the missing one for which the
    // pane had to open elsewhere.
    QCOMPARE(h.Get(u"Dir_In"), dirIn == u"-" ? Q(tree.Of(u"cwd")) : Q(folder(dirIn)));
    QCOMPARE(h.Get(u"Dir_In_Yuko"), storedYuko);
    QCOMPARE(h.Get(u"OldDir_In"), Q(tree.Of(u"gamma")));
  }

  void keysOfTheOlderLocationAreReadWhereThePaneWasKept() {
    Tree tree;
    Harness h;
    h.settings.Put(u"Morvane2", u"InDir_Left", u"300");
    h.settings.Put(u"Morvane2", u"Dir_In", tree.Of(u"Beta"));
    h.settings.Put(u"Morvane2", u"Dir_In_DirName0", u"old alias");
    h.settings.Put(u"Morvane2", u"Dir_In_DirDir0", tree.Of(u"alpha"));
    // A competing value in the usual place. The pane has to open Beta from Morvane2 and not gamma,
    // and the alias has to come from Morvane2 as well.
    h.Put(u"Dir_In", tree.Of(u"gamma"));
    auto window = panetest::Open(h);
    QCOMPARE(Q(window->InDir()->DirName()), Q(tree.Of(u"Beta")));
    QCOMPARE(ShownAliases(*window->InDir()), QStringList{"old alias"});
  }

  void theDefaultFolderCommandChangesOnlyTheNextStart() {
    Tree tree;
    Harness h;
    h.Put(u"Dir_In", tree.Of(u"alpha"));
    {
      auto window = panetest::Open(h);
      ui::mdiInDir& pane = *window->InDir();
      // Setting the two members does not move the open pane, which stays on alpha. The new values
      // reach the store when the window closes.
      pane.Dir_In = tree.Of(u"Beta");
      pane.Dir_In_Yuko = false;
      QCOMPARE(Q(pane.DirName()), Q(tree.Of(u"alpha")));
      window->close();
    }
    QCOMPARE(h.Get(u"Dir_In"), Q(tree.Of(u"Beta")));
    QCOMPARE(h.Get(u"Dir_In_Yuko"), QStringLiteral("False"));
  }

  // The silent run opens the start-up folder (the drives remember it) and writes nothing.
  void aSilentRunSetsTheFolderAndSavesNothing() {
    Tree tree;
    tree.temp.MakeFolder(u"silent start");
    tree.temp.Write(u"x.txt", "x");
    Harness h;
    h.Put(u"Auto", u"True");
    h.Put(u"Dir_In", tree.Of(u"silent start"));
    h.session.argumentText = tree.Of(u"x.txt");
    // Built directly and not through panetest::Open, because the test needs the result of
    // MDIForm_Load: with Auto set and a file as argument the program has to end after loading.
    auto window = std::make_unique<ui::frmMorvane>(h.session);
    QCOMPARE(window->MDIForm_Load(), ui::frmMorvane::LoadResult::EndProgram);
    // A drive list made only now knows the folder, so the memory of current folders is shared and
    // does not belong to the window's own list.
    kit::DriveList drives;
    QCOMPARE(Q(drives.CurrentFolder()), Q(tree.Of(u"silent start")));
    // The order list records what the program writes; the values put in by the test itself do not
    // count.
    QVERIFY(h.settings.order.empty());
  }

  // The pop-up repairs the shown folder and everything under it after a question giving the count first; the
  // pane then shows the folder under its new name, and the log holds each entry and the tally.
  void thePopUpRepairsTheShownFolderAndItsTree() {
    coretest::JournalHome home;
    testsupport::TempFolder temp;
    // The accent is a separate combining character after the "e". NFC joins the two into U+00E9,
    // so the name shrinks from five characters to four.
    const std::u16string top = u"cafe\u0301";
    temp.MakeFolder(top);
    temp.Write(top + u"/re\u0301sume\u0301.txt", "resume");
    // Plain ASCII is already in NFC, so this file provides the one unchanged entry in the tally.
    temp.Write(top + u"/plain.txt", "plain");
    Harness h;
    // A target from outside the tree, to show further down that a repair leaves the list of
    // targets alone.
    h.session.targets.ListInAdd(u"/elsewhere/kept.txt");
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    QStringList captions;
    for (QAction* item : pane.mnuRepair) captions << item->text();
    QStringList expected;
#ifndef _WIN32
    // These two items exist only outside Windows, so the positions in the menu differ by platform.
    // NFC is last on both, hence back() below and not an index.
    expected << "文字コード修復（Shift_JIS→UTF-8）"
             << "文字コード修復（EUC-JP→UTF-8）";
#endif
    expected << "文字化け修復"
             << "NFC正規化";
    QCOMPARE(captions, expected);
    pane.DirName(temp.TextOf(top));
    QAction* nfc = pane.mnuRepair.back();

    h.ui.answer = false;
    nfc->trigger();
    // A refusal must come after exactly one question and leave the name on disk as it was.
    QCOMPARE(h.ui.questions.size(), std::size_t{1});
    // Three names: the folder itself and the two files in it.
    QVERIFY(Q(h.ui.questions[0]).startsWith(QStringLiteral("3個の名前（「")));
    QVERIFY(Q(h.ui.questions[0])
                .endsWith(QStringLiteral("」とその中の全てのファイルとフォルダ）をNFC正規化します。よろしいですか？")));
    QCOMPARE(temp.Names(), std::vector<std::u16string>{top});

    h.ui.answer = true;
    nfc->trigger();
    QCOMPARE(temp.Names(), std::vector<std::u16string>{u"caf\u00E9"});
    // The folder the pane had open no longer exists under its old name, so the pane has to take
    // over the new one.
    QCOMPARE(Q(pane.DirName()), Q(temp.TextOf(u"caf\u00E9")));
    QCOMPARE(h.session.targets.Count(), 1);
    const int lines = h.session.log.Count();
    // Read from the end of the log: the tally is the line before the last. Folder and résumé file
    // were repaired, plain.txt was not changed, giving 2, 1 and 0.
    QCOMPARE(Q(h.session.log.Line(lines - 2)), QStringLiteral("　修復 2件、変更なし 1件、修復できず 0件"));
    QCOMPARE(Q(h.session.log.Line(lines - 1)), QStringLiteral("全て終了しました"));
  }

  void anEmptyStoreHasNoAliases() {
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    QVERIFY(ShownAliases(pane).isEmpty());
    // The bar is visible and the maintenance item enabled only while there is at least one alias.
    // The add item is enabled while one of the ten slots is free.
    QVERIFY(!pane.mnuBar->isVisible());
    QVERIFY(!pane.mnuMente->isEnabled());
    QVERIFY(pane.mnuAdd->isEnabled());
    QCOMPARE(pane.mnuRefresh->text(), Q(resAll::ResText(1005)));
    QCOMPARE(pane.mnuAdd->text(), QStringLiteral("フォルダエリアスの追加"));
    QCOMPARE(pane.mnuMente->text(), QStringLiteral("フォルダエリアスのメンテナンス"));
    QCOMPARE(pane.windowTitle(), QStringLiteral("変更ファイル格納フォルダ"));
  }

  void addingAnAliasAsksAndSavesAtShutdown() {
    Tree tree;
    Harness h;
    // Declared outside the block because the input box function fills them by reference.
    QString prompt, title, proposed;
    {
      auto window = panetest::Open(h);
      ui::mdiInDir& pane = *window->InDir();
      pane.DirName(tree.Of(u"gamma"));
      // Replaces the real input box, so the test needs no dialog. The arguments are prompt, title
      // and proposed text; an empty optional would mean cancelled.
      pane.InputBox = [&](const std::u16string& p, const std::u16string& t, const std::u16string& a) {
        prompt = Q(p);
        title = Q(t);
        proposed = Q(a);
        return std::optional<std::u16string>(u"R&D work");
      };
      pane.mnuAdd->trigger();
      QCOMPARE(prompt, QStringLiteral("フォルダエリアス名を入力してください\r") + Q(tree.Of(u"gamma")));
      QCOMPARE(title, QStringLiteral("フォルダエリアス名入力"));
      QCOMPARE(proposed, Q(names::ShortDispPath(tree.Of(u"gamma"))));
      QCOMPARE(ShownAliases(pane), QStringList{"R&&D work"});  // shown as typed, no access key
      QVERIFY(pane.mnuBar->isVisible());
      QVERIFY(pane.mnuMente->isEnabled());
      QVERIFY(h.settings.order.empty());  // the store is written at shutdown only

      // The alias points to gamma, which is still open, so the pane has to leave it first for the
      // jump to show.
      pane.DirName(tree.Of(u"alpha"));
      pane.mnuAddDir[0]->trigger();
      QCOMPARE(Q(pane.DirName()), Q(tree.Of(u"gamma")));
      window->close();
    }
    // The store keeps the single ampersand as typed; the doubling belongs to the menu text alone.
    QStringList expected{QStringLiteral("R&D work|") + Q(tree.Of(u"gamma"))};
    for (int i = 1; i < 10; ++i) expected << QStringLiteral("|");
    QCOMPARE(StoredAliases(h), expected);
  }

  // Three aliases stored; the answer of the input box (nothing: cancelled) and the aliases afterwards.
  void addAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QStringList>("aliases");
    QTest::addColumn<bool>("refused");
    const QStringList three{"Home", "Work", "Music"};
    QTest::newRow("a new name") << "Photos" << false << (three + QStringList{"Photos"}) << false;
    // Names are compared exactly: "Home" is refused with a message, while "home" in the next row
    // counts as a different name. An emptied or cancelled answer changes nothing and brings no
    // message.
    QTest::newRow("the name of the first alias") << "Home" << false << three << true;
    QTest::newRow("differing in letter case") << "home" << false << (three + QStringList{"home"}) << false;
    QTest::newRow("emptied") << "" << false << three << false;
    QTest::newRow("cancelled") << "" << true << three << false;
  }
  void addAnswers() {
    QFETCH(QString, answer);
    QFETCH(bool, cancelled);
    QFETCH(QStringList, aliases);
    QFETCH(bool, refused);
    Tree tree;
    Harness h;
    PutAlias(h, 0, u"Home", tree.Of(u"alpha"));
    PutAlias(h, 1, u"Work", tree.Of(u"Beta"));
    PutAlias(h, 2, u"Music", tree.Of(u"gamma"));
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    pane.InputBox = [&](const std::u16string&, const std::u16string&, const std::u16string&) {
      // The emptied row returns an optional that holds an empty string, the cancelled row one that
      // holds nothing. The pane has to cope with both.
      return cancelled ? std::nullopt : std::optional<std::u16string>(answer.toStdU16String());
    };
    pane.mnuAdd->trigger();
    QCOMPARE(ShownAliases(pane), aliases);
    QCOMPARE(h.ui.messages.size(), std::size_t(refused ? 1 : 0));
    if (refused) QCOMPARE(Q(h.ui.messages[0]), QStringLiteral("同一のフォルダエリアス名は追加できません"));
  }

  void tenAliasesDisableTheAddItem() {
    Tree tree;
    Harness h;
    // All ten aliases point to the same folder, which is allowed; only the names have to differ.
    for (int i = 0; i < 10; ++i) PutAlias(h, i, u"alias " + Digit(i), tree.Of(u"alpha"));
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    QCOMPARE(ShownAliases(pane).size(), 10);
    QVERIFY(!pane.mnuAdd->isEnabled());
    QVERIFY(pane.mnuMente->isEnabled());
    bool asked = false;
    pane.InputBox = [&](const std::u16string&, const std::u16string&, const std::u16string&) {
      asked = true;
      return std::optional<std::u16string>(u"eleventh");
    };
    // Calls the handler directly, so the limit is shown to hold in the handler too and not just
    // through the disabled item. It must stop before asking for a name.
    pane.mnuAdd_Click();
    QVERIFY(!asked);
    QCOMPARE(ShownAliases(pane).size(), 10);
  }

  void anAliasAfterAGapInTheKeysIsDropped() {
    Tree tree;
    Harness h;
    PutAlias(h, 0, u"first", tree.Of(u"alpha"));
    PutAlias(h, 1, u"second", tree.Of(u"Beta"));
    // Slot 2 has a name but no folder, and reading stops there. Slot 3 is complete but is dropped
    // as well.
    h.Put(u"Dir_In_DirName2", u"no folder");
    PutAlias(h, 3, u"fourth", tree.Of(u"gamma"));
    {
      auto window = panetest::Open(h);
      QCOMPARE(ShownAliases(*window->InDir()), (QStringList{"first", "second"}));
      window->close();
    }
    QStringList expected{QStringLiteral("first|") + Q(tree.Of(u"alpha")),
                         QStringLiteral("second|") + Q(tree.Of(u"Beta"))};
    // Shutdown writes all ten slots, so the half-filled slot 2 and the dropped slot 3 are emptied
    // in the store too.
    for (int i = 2; i < 10; ++i) expected << QStringLiteral("|");
    QCOMPARE(StoredAliases(h), expected);
  }

  void jumpingToAFolderThatIsGoneOpensTheCurrentFolder() {
    Tree tree;
    tree.temp.MakeFolder(u"cwd");
    tree.temp.MakeFolder(u"removed later");
    CurrentFolder cwd(tree.Of(u"cwd"));
    Harness h;
    PutAlias(h, 0, u"there", tree.Of(u"Beta"));
    PutAlias(h, 1, u"gone", tree.Of(u"removed later"));
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    // Removed only after the pane has loaded its aliases, so the alias is still in the menu when
    // its folder is gone.
    std::filesystem::remove(tree.temp.NativeOf(u"removed later"));
    pane.mnuAddDir[0]->trigger();
    QCOMPARE(Q(pane.DirName()), Q(tree.Of(u"Beta")));
    pane.mnuAddDir[1]->trigger();
    // The pane does not stay on Beta from the jump before; it falls back to the process's current
    // folder, and the file pane goes with it.
    QCOMPARE(Q(pane.DirName()), Q(tree.Of(u"cwd")));
    QCOMPARE(Q(window->InFile()->DirName()), Q(tree.Of(u"cwd")));
    QVERIFY(h.ui.messages.empty());
  }

  // The maintenance dialog shows the table; its set button hands back what it holds, its cancel button nothing.
  void maintenance_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("every alias deleted and set") << true;
    QTest::newRow("every alias deleted and cancelled") << false;
  }
  void maintenance() {
    QFETCH(bool, confirm);
    Tree tree;
    Harness h;
    PutAlias(h, 0, u"Home", tree.Of(u"alpha"));
    PutAlias(h, 1, u"Work", tree.Of(u"Beta"));
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    dialogs::frmMenuMente* dialog = window->MenuMente();
    QStringList listed;
    QString caption;
    // Set up before the trigger, because the modal dialog holds up the trigger call until it is
    // closed. The function gathers texts and the checks come afterwards: a failing QVERIFY in here
    // would leave only the lambda, not the test.
    panetest::OnModal([&](QWidget*) {
      caption = dialog->windowTitle();
      for (int i = 0; i < dialog->lbxMenu->count(); ++i) listed << dialog->lbxMenu->item(i)->text();
      // Deleting empties the dialog's own list. The cancelled row shows that the pane's aliases
      // stay as they were until the set button is used.
      dialog->btnDelAll->click();
      (confirm ? dialog->btnOk : dialog->btnCancel)->click();
    });
    pane.mnuMente->trigger();
    QCOMPARE(listed, (QStringList{"Home", "Work"}));
    QVERIFY(caption.startsWith(QStringLiteral("変更ファイル格納フォルダ")));
    if (confirm) {
      QVERIFY(ShownAliases(pane).isEmpty());
      QVERIFY(!pane.mnuBar->isVisible());
      QVERIFY(!pane.mnuMente->isEnabled());
      QVERIFY(pane.mnuAdd->isEnabled());
    } else {
      QCOMPARE(ShownAliases(pane), (QStringList{"Home", "Work"}));
      QVERIFY(pane.mnuBar->isVisible());
    }
  }

  void thePopUpOpensOnTheFolderListAndTheTextButNotOnTheDrives_data() {
    QTest::addColumn<QString>("surface");
    QTest::addColumn<bool>("opens");
    QTest::newRow("folder list") << "dlbDir" << true;
    QTest::newRow("shortened text") << "txtDir" << true;
    QTest::newRow("background") << "mdiInDir_client" << true;
    QTest::newRow("drive list") << "drvDrive" << false;
  }
  void thePopUpOpensOnTheFolderListAndTheTextButNotOnTheDrives() {
    QFETCH(QString, surface);
    QFETCH(bool, opens);
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    const std::optional<bool> opened = panetest::RightPressOpensPopUp(pane, surface, QStringLiteral("mdiInDir_client"));
    // Checked first, because reading the value of an empty optional is undefined.
    QVERIFY(opened.has_value());
    QCOMPARE(*opened, opens);
  }

  void theLayoutKeepsSixtyTwipsAround() {
    Harness h;
    auto window = panetest::Open(h);
    ui::mdiInDir& pane = *window->InDir();
    const QWidget* c = pane.Client();
    // The pane is laid out in twips, 1440 to the inch, so at 96 dots per inch 60 twips are 4
    // pixels. A client area 300 pixels wide then leaves 292 for the drive list.
    const int px60 = kit::TwipsToPixelsX(60, c);
    QCOMPARE(pane.drvDrive->x(), px60);
    QCOMPARE(pane.dlbDir->x(), px60);
    QCOMPARE(pane.txtDir->x(), px60);
    // One pixel of play here and below allows for rounding between twips and pixels.
    QVERIFY(std::abs(pane.drvDrive->width() - (c->width() - 2 * px60)) <= 1);
    QVERIFY(std::abs(pane.dlbDir->y() - (pane.drvDrive->y() + pane.drvDrive->height() + px60)) <= 1);
    QVERIFY(std::abs(pane.txtDir->y() - (pane.dlbDir->y() + pane.dlbDir->height() + px60)) <= 1);
    QVERIFY(std::abs(c->height() - (pane.txtDir->y() + pane.txtDir->height() + px60)) <= 1);
    // Too narrow: nothing moves.
    const QRect list = pane.dlbDir->geometry();
    // The aim is a client area of 100 twips, less than the two margins of 60 together. resize()
    // sets the outer size, so the width of the frame is added.
    pane.resize(kit::TwipsToPixelsX(100, c) + (pane.width() - c->width()), pane.height());
    QTest::qWait(1);
    // Makes sure the pane really became that narrow; otherwise an unchanged list would prove
    // nothing.
    QVERIFY(c->width() <= kit::TwipsToPixelsX(120, c));
    QCOMPARE(pane.dlbDir->geometry(), list);
  }
};

MORVANE2_UI_TEST_MAIN(TestMdiInDir)
#include "test_mdiInDir.moc"
