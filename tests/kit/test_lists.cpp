// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the drive list, the folder list and the file list on real temporary folders.
#include "kit/DriveList.h"
#include "kit/FileList.h"
#include "kit/FolderList.h"
#include "names/PathStyle.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/Volumes.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using testsupport::TempFolder;

namespace {

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

std::u16string U(const QString& text) { return text.toStdU16String(); }

// Collects the names through ListCount() and List(), so the tests compare what callers get and not
// the text of the rows.
QStringList Entries(const kit::FileList& list) {
  QStringList names;
  for (int i = 0; i < list.ListCount(); ++i) names << Q(list.List(i));
  return names;
}

// Works out the parent without the code under test. "/tmp/x" is cut at 4 and gives "/tmp"; "/tmp"
// is cut at 0 and gives "/"; "C:\a" is cut at 2, after the colon, and gives "C:\". The path must
// hold at least one separator.
std::u16string Parent(const std::u16string& path) {
  const auto cut = path.find_last_of(names::NativeStyle == names::PathStyle::Posix ? u"/" : u"\\");
  // Must come before the next line, which reads the character before the cut.
  if (cut == 0) return u"/";
  return path.substr(0, path[cut - 1] == u':' ? cut + 1 : cut);  // "C:\\" keeps its separator
}

// A folder with subfolders in mixed case, a hidden one and a file: the folder list shows A, b, c.
struct Tree {
  TempFolder temp;
  Tree() {
    temp.MakeFolder(u"b");
    temp.MakeFolder(u"A");
    temp.MakeFolder(u"c");
    temp.MakeFolder(u".hidden");
    // A folder one level further down, which must stay out of the list until A itself is opened.
    temp.MakeFolder(u"A/deep");
    temp.Write(u"file.txt", "x");
  }
  std::u16string Of(const std::u16string& name) const { return temp.TextOf(name); }
};

}  // namespace

// Every test builds its own temporary folder, or reads the machine's volumes, so that none depends
// on files left by another.
class TestLists : public QObject {
  Q_OBJECT

private slots:
  void normalFolder_data();
  void normalFolder();
  void folderPositions();
  void folderSameOrMissingPath();
  void folderKeys_data();
  void folderKeys();
  void folderDoubleClickAndRefresh();
  void folderNonUtf8Name();
  void folderWithALineBreakStaysOneRow();
  void driveChangesAndCurrentFolders();
  void drivesOfThisMachine();
  void filePatterns_data();
  void filePatterns();
  void fileListLeavesOutHiddenAndFolders();
  void fileNonUtf8NameRoundTrips();
  void fileSelectionAndKeys();
};

void TestLists::normalFolder_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("expected");  // "-" for a refused path
  QTest::newRow("plain") << "/a/b"
                         << "/a/b";
  QTest::newRow("trailing separator") << "/a/b/"
                                      << "/a/b";
  QTest::newRow("doubled separators") << "//a///b"
                                      << "/a/b";
  QTest::newRow("dot") << "/a/./b"
                       << "/a/b";
  QTest::newRow("dot dot") << "/a/b/../c"
                           << "/a/c";
  // There is nothing above the root, so the step up is dropped and the rest of the path still
  // counts.
  QTest::newRow("above the root") << "/../a"
                                  << "/a";
  QTest::newRow("root") << "/"
                        << "/";
  // A relative path is refused rather than completed from the current directory.
  QTest::newRow("relative") << "a/b"
                            << "-";
  QTest::newRow("empty") << ""
                         << "-";
}

void TestLists::normalFolder() {
  if (names::NativeStyle != names::PathStyle::Posix) QSKIP("POSIX paths");
  QFETCH(QString, path);
  QFETCH(QString, expected);
  // The result is optional: an empty one means refused, which the table writes as "-".
  const auto result = kit::NormalFolder(U(path));
  if (expected == "-") {
    QVERIFY(!result.has_value());
  } else {
    QVERIFY(result.has_value());
    QCOMPARE(Q(*result), expected);
  }
}

void TestLists::folderPositions() {
  Tree tree;
  kit::FolderList list;
  // Connected before the first SetPath, so that this first change is counted as well.
  QSignalSpy changed(&list, &kit::FolderList::PathChanged);
  QVERIFY(list.SetPath(tree.temp.Text()));
  QCOMPARE(changed.count(), 1);

  QCOMPARE(list.Path(), tree.temp.Text());
  // Of the tree only A, b and c count: the hidden folder, the file and the deeper folder are left
  // out.
  QCOMPARE(list.ListCount(), 3);
  QCOMPARE(Q(list.List(0)), Q(tree.Of(u"A")));
  QCOMPARE(Q(list.List(1)), Q(tree.Of(u"b")));
  QCOMPARE(Q(list.List(2)), Q(tree.Of(u"c")));
  // An index past the end gives an empty text, and so does one beyond the root further down.
  QVERIFY(list.List(3).empty());

  // The chain: -1 the folder itself, -2 its parent, ..., the root at -ChainCount().
  QCOMPARE(Q(list.List(-1)), Q(tree.temp.Text()));
  QCOMPARE(Q(list.List(-2)), Q(Parent(tree.temp.Text())));
  // On Windows the root is made of the first two characters, such as "C:", and a backslash.
  const std::u16string root =
      names::NativeStyle == names::PathStyle::Posix ? u"/" : tree.temp.Text().substr(0, 2) + u"\\";
  QCOMPARE(Q(list.List(-list.ChainCount())), Q(root));
  QVERIFY(list.List(-list.ChainCount() - 1).empty());
  // The widget holds both parts, the chain and the subfolders. For a folder /tmp/x the chain is /,
  // /tmp and /tmp/x, so the root is at -3 and three subfolders make six rows.
  QCOMPARE(list.count(), list.ChainCount() + list.ListCount());
  // After a change of path the highlight is on the open folder itself.
  QCOMPARE(list.ListIndex(), -1);
}

void TestLists::folderSameOrMissingPath() {
  Tree tree;
  kit::FolderList list;
  QVERIFY(list.SetPath(tree.temp.Text()));
  // Connected after the first SetPath, so the count starts at zero and shows only what the calls
  // below cause.
  QSignalSpy changed(&list, &kit::FolderList::PathChanged);

  QVERIFY(list.SetPath(tree.temp.Text() + u"/"));  // the same folder, spelt with a separator
  QCOMPARE(changed.count(), 0);

  // Three refusals: a folder that is missing, a path that is a file, and a relative path. Each
  // must leave the path and the rows as they were and send no signal.
  QVERIFY(!list.SetPath(tree.Of(u"gone")));
  QVERIFY(!list.SetPath(tree.Of(u"file.txt")));
  QVERIFY(!list.SetPath(u"relative/path"));
  QCOMPARE(changed.count(), 0);
  QCOMPARE(list.Path(), tree.temp.Text());
  QCOMPARE(list.ListCount(), 3);
}

void TestLists::folderKeys_data() {
  QTest::addColumn<int>("highlighted");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("opens");  // relative to the tree: "." itself, ".." its parent
  QTest::addColumn<bool>("changes");
  // Backspace opens the entry just before the highlighted one: from -1 that is -2, the parent;
  // from 0 it is -1, the folder already open, so nothing changes; from 1 it is 0, the subfolder A.
  QTest::newRow("backspace on the current folder opens the parent") << -1 << int(Qt::Key_Backspace) << ".." << true;
  QTest::newRow("backspace on the first subfolder stays") << 0 << int(Qt::Key_Backspace) << "." << false;
  QTest::newRow("backspace on subfolder 1 opens subfolder 0") << 1 << int(Qt::Key_Backspace) << "A" << true;
  QTest::newRow("enter opens the highlighted subfolder") << 2 << int(Qt::Key_Return) << "c" << true;
  QTest::newRow("keypad enter opens it too") << 0 << int(Qt::Key_Enter) << "A" << true;
  // Index -1 is the folder already open, so opening it again counts as no change.
  QTest::newRow("enter on the current folder stays") << -1 << int(Qt::Key_Return) << "." << false;
  QTest::newRow("enter on the parent opens it") << -2 << int(Qt::Key_Return) << ".." << true;
  QTest::newRow("arrow keys only move the highlight") << 0 << int(Qt::Key_Down) << "." << false;
}

void TestLists::folderKeys() {
  QFETCH(int, highlighted);
  QFETCH(int, key);
  QFETCH(QString, opens);
  QFETCH(bool, changes);
  Tree tree;
  kit::FolderList list;
  QVERIFY(list.SetPath(tree.temp.Text()));
  // The highlight is set before the spy is connected, so only the key press can add to the count.
  list.SetListIndex(highlighted);
  QCOMPARE(list.ListIndex(), highlighted);
  QSignalSpy changed(&list, &kit::FolderList::PathChanged);

  QTest::keyClick(&list, Qt::Key(key));

  std::u16string expected = tree.temp.Text();
  // Turns the short form of the table into a full path; a name other than "." and ".." is a
  // subfolder of the tree.
  if (opens == "..")
    expected = Parent(expected);
  else if (opens != ".")
    expected = tree.Of(U(opens));
  QCOMPARE(Q(list.Path()), Q(expected));
  QCOMPARE(changed.count(), changes ? 1 : 0);
  // Where the path stays, so does the highlight, except that Down moves it from 0 to 1. After a
  // change of path the rows are new and the old index says nothing.
  if (!changes) QCOMPARE(list.ListIndex(), key == Qt::Key_Down ? highlighted + 1 : highlighted);
}

void TestLists::folderDoubleClickAndRefresh() {
  Tree tree;
  kit::FolderList list;
  list.resize(300, 400);
  list.show();
  // The click needs a real position, so the list is shown and laid out before the rectangle of a
  // row is asked for.
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  QVERIFY(list.SetPath(tree.temp.Text()));
  // The rows of the chain come first, so subfolder 0, which is A, is at row ChainCount().
  QListWidgetItem* a = list.item(list.ChainCount() + 0);
  const QPoint at = list.visualItemRect(a).center();
  // A press, then the double-click event as the windowing system delivers it.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    {});
  // sendEvent delivers the event before it returns, so the new path can be checked at once.
  QApplication::sendEvent(list.viewport(), &twice);
  QCOMPARE(Q(list.Path()), Q(tree.Of(u"A")));
  // A holds only the folder deep; the new folder made below brings the count to two.
  QCOMPARE(list.ListCount(), 1);

  // A folder made from outside appears on refresh; one removed leaves the list as it was.
  tree.temp.MakeFolder(u"A/new");
  QVERIFY(list.Refresh());
  QCOMPARE(list.ListCount(), 2);
  QCOMPARE(Q(list.List(1)), Q(tree.Of(u"A/new")));
  std::filesystem::remove_all(tree.temp.Path() / "A");
  // The open folder itself is gone, so Refresh reports failure and keeps both old rows.
  QVERIFY(!list.Refresh());
  QCOMPARE(list.ListCount(), 2);
}

void TestLists::folderNonUtf8Name() {
  if (names::NativeStyle != names::PathStyle::Posix) QSKIP("byte names are POSIX's");
  TempFolder temp;
  const std::u16string name = platform::TextFromNative("caf\xe9");  // Latin-1, not UTF-8
  // Made from raw bytes, so that the name on disk really holds the byte E9.
  std::filesystem::create_directory(temp.Path() / std::string("caf\xe9"));
  kit::FolderList list;
  QVERIFY(list.SetPath(temp.Text()));
  QCOMPARE(list.ListCount(), 1);
  QCOMPARE(Q(list.List(0)), Q(temp.TextOf(name)));
  // Feeds the listed path back in: it must still name the same folder after its way through the
  // list.
  QVERIFY(list.SetPath(list.List(0)));
  // The path is turned back into bytes and looked up on disk, which fails if the odd byte was
  // replaced on the way.
  QVERIFY(std::filesystem::is_directory(platform::NativeFromText(list.Path())));
}

void TestLists::folderWithALineBreakStaysOneRow() {
  if (names::NativeStyle != names::PathStyle::Posix) QSKIP("a line break in a name is POSIX's");
  TempFolder temp;
  std::filesystem::create_directory(temp.Path() / "two\nlines");
  kit::FolderList list;
  QVERIFY(list.SetPath(temp.Text()));
  QCOMPARE(list.ListCount(), 1);
  QCOMPARE(Q(list.List(0)), Q(temp.TextOf(u"two\nlines")));  // the path itself is untouched
  // The last row is the only subfolder, as the chain comes before it.
  const QString shown = list.item(list.count() - 1)->text();
  // The shown text has U+240A, the visible symbol for a line feed, in place of the break, while
  // List() above still returns the real name.
  QVERIFY2(!shown.contains(u'\n') && shown.contains(QChar(0x240A)), qPrintable(shown));
}

void TestLists::driveChangesAndCurrentFolders() {
  if (names::NativeStyle != names::PathStyle::Posix) QSKIP("volumes inside a folder are POSIX mount points");
  Tree tree;
  const std::u16string volume = tree.Of(u"A");  // stands for a mounted volume
  const std::u16string absent = tree.Of(u"no-medium");
  // Replaces the machine's volumes with three fixed ones. The callback refers to the local
  // variables of this function, so it must be taken out again before they end.
  platform::SetVolumeSource([&] { return std::vector<platform::Volume>{{u"/", {}}, {volume, u"USB"}, {absent, {}}}; });
  {
    kit::DriveList drives;
    // The volume without a folder behind it is listed too.
    QCOMPARE(drives.DriveCount(), 3);
    QCOMPARE(Q(drives.Drive()), QStringLiteral("/"));
    QVERIFY(drives.itemText(1).contains("USB"));
    QSignalSpy changed(&drives, &kit::DriveList::DriveChanged);

    // A volume never visited starts at its root.
    QVERIFY(drives.SetDrive(volume + u"/deep"));
    // SetDrive accepts any path and picks the volume it lies on, here A for A/deep. Only the
    // volume is taken from the path: the current folder is the volume's root, not deep.
    QCOMPARE(Q(drives.Drive()), Q(volume));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Q(drives.CurrentFolder()), Q(volume));
    QVERIFY(drives.SetDrive(volume));  // the same drive again: no change
    QCOMPARE(changed.count(), 1);

    // Any folder list visiting a folder makes it its volume's current folder.
    kit::FolderList folders;
    // The tree's own folder lies on "/", as only A below it is a volume, so this visit is
    // remembered for "/" and the next one for A.
    QVERIFY(folders.SetPath(tree.temp.Text()));
    QVERIFY(folders.SetPath(volume + u"/deep"));
    // The two widgets are not connected here; the drive list still knows the folder that the other
    // one visited.
    QCOMPARE(Q(drives.CurrentFolder()), Q(volume + u"/deep"));

    // With false as second argument the drive changes without a signal, so the count stays at 1.
    QVERIFY(drives.SetDrive(tree.temp.Text(), false));  // quietly back to "/"
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Q(drives.Drive()), QStringLiteral("/"));
    QCOMPARE(Q(drives.CurrentFolder()), Q(tree.temp.Text()));
    // A choice in the box itself does send the signal, and the folder last visited on that volume
    // is current again.
    drives.setCurrentIndex(1);  // as the user's choice
    QCOMPARE(changed.count(), 2);
    QCOMPARE(Q(drives.CurrentFolder()), Q(volume + u"/deep"));

    // A visited folder that is gone leaves its volume at the root.
    std::filesystem::remove_all(tree.temp.Path() / "A" / "deep");
    // The remembered folder is checked when asked for, so no refresh is needed after the removal.
    QCOMPARE(Q(drives.CurrentFolder()), Q(volume));

    QVERIFY(!drives.SetDrive(u"relative"));
    QSignalSpy enter(&drives, &kit::DriveList::EnterPressed);
    QTest::keyClick(&drives, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    // Neither the refused path nor the Enter key counts as a change of drive.
    QCOMPARE(changed.count(), 2);
  }
  // Done after the inner block, when the drive list and the folder list that could still ask for
  // volumes are gone.
  platform::SetVolumeSource({});
}

// Other processes mount and unmount meanwhile (FUSE images of tests running beside this one): a volume that is no
// folder when checked must have left the mount table by then, which a second reading shows.
static bool GoneSince(const std::u16string& root) {
  for (const platform::Volume& now : platform::Volumes()) {
    if (now.root == root && platform::Fs().IsFolder(root)) return false;
  }
  return true;
}

void TestLists::drivesOfThisMachine() {
  const std::vector<platform::Volume> volumes = platform::Volumes();
  QVERIFY(!volumes.empty());
  // On POSIX the root volume must come first.
  if (names::NativeStyle == names::PathStyle::Posix) QCOMPARE(Q(volumes.front().root), QStringLiteral("/"));
  for (const platform::Volume& volume : volumes) {
    // Windows lists every drive letter, also a drive without a medium.
    if (names::NativeStyle == names::PathStyle::Posix) {
      QVERIFY2(platform::Fs().IsFolder(volume.root) || GoneSince(volume.root), qPrintable(Q(volume.root)));
    } else {
      // The form is a letter, a colon and a backslash, as in "C:\", which makes three characters.
      QVERIFY2(volume.root.size() == 3 && volume.root.substr(1) == u":\\", qPrintable(Q(volume.root)));
    }
    // The kernel's own file systems hold no user files and must not appear as drives.
    QVERIFY2(!Q(volume.root).startsWith("/proc") && !Q(volume.root).startsWith("/sys"), qPrintable(Q(volume.root)));
  }
  kit::DriveList drives;
  QVERIFY(drives.DriveCount() > 0);
  QCOMPARE(Q(drives.DriveRoot(0)), Q(volumes.front().root));
  // Every drive listed was a volume just before or is one just after: none is made up.
  const std::vector<platform::Volume> after = platform::Volumes();
  for (int i = 0; i < drives.DriveCount(); ++i) {
    const auto listed = [&](const std::vector<platform::Volume>& list) {
      return std::any_of(list.begin(), list.end(),
                         [&](const platform::Volume& v) { return v.root == drives.DriveRoot(i); });
    };
    // Comparing with a reading from before and one from after allows for a volume that came or
    // went while the drive list was being filled.
    QVERIFY2(listed(volumes) || listed(after), qPrintable(Q(drives.DriveRoot(i))));
  }
  // Every folder lies on one of the drives.
  QVERIFY(drives.SetDrive(platform::Fs().CurrentDir()));
}

void TestLists::filePatterns_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<bool>("taken");
  QTest::addColumn<QStringList>("expected");
  // Sorted without regard to case. By plain character codes Makefile and aXc would come before
  // abc.
  const QStringList all{"A.TXT", "abc", "ac", "aXc", "b.txt", "d.doc", "e.xls", "Makefile"};
  // Taken literally the pattern would ask for a dot; it must still list Makefile, abc and the
  // others without one.
  QTest::newRow("*.* lists every name, with and without a dot") << "*.*" << true << all;
  QTest::newRow("*.txt finds A.TXT") << "*.txt" << true << QStringList{"A.TXT", "b.txt"};
  // The question mark needs a character of its own, so ac is left out.
  QTest::newRow("a?c takes exactly one character") << "a?c" << true << QStringList{"abc", "aXc"};
  QTest::newRow("two patterns") << "*.txt;*.doc" << true << QStringList{"A.TXT", "b.txt", "d.doc"};
  QTest::newRow("nothing matches") << "*.pdf" << true << QStringList{};
  // After a refusal the old pattern stays in force, so every name is still expected.
  QTest::newRow("a path is refused") << "sub/*.txt" << false << all;
  QTest::newRow("an empty pattern is refused") << "" << false << all;
}

void TestLists::filePatterns() {
  QFETCH(QString, pattern);
  QFETCH(bool, taken);
  QFETCH(QStringList, expected);
  TempFolder temp;
  // The names are written out of order, so the sorted result cannot come from the order of
  // creation.
  for (const char16_t* name : {u"b.txt", u"A.TXT", u"abc", u"aXc", u"ac", u"d.doc", u"e.xls", u"Makefile"}) {
    temp.Write(name, "data");
  }
  kit::FileList list;
  QVERIFY(list.SetPath(temp.Text()));
  QCOMPARE(Q(list.Pattern()), QStringLiteral("*.*"));
  QCOMPARE(list.SetPattern(U(pattern)), taken);
  QCOMPARE(Q(list.Pattern()), taken ? pattern : QStringLiteral("*.*"));
  QCOMPARE(Entries(list), expected);
  // The rows of the widget must match the entries, with no extra row for an empty result.
  QCOMPARE(list.count(), expected.size());
}

void TestLists::fileListLeavesOutHiddenAndFolders() {
  TempFolder temp;
  temp.Write(u"shown.txt", "1");
  temp.Write(u".hidden.txt", "2");
  // The folder's name ends like a file's, so it must be left out for being a folder and not for
  // its name.
  temp.MakeFolder(u"folder.txt");
  kit::FileList list;
  QVERIFY(list.SetPath(temp.Text()));
  QCOMPARE(Entries(list), QStringList{"shown.txt"});

  // Refresh follows the disk; a folder that is gone leaves the list and its folder as they were.
  temp.Write(u"later.txt", "3");
  QVERIFY(list.Refresh());
  // The extra parentheses are needed because the macro would take the comma between the braces as
  // the start of another argument.
  QCOMPARE(Entries(list), (QStringList{"later.txt", "shown.txt"}));
  // The refused path must not replace the old one: both the folder and its two entries stay.
  QVERIFY(!list.SetPath(temp.TextOf(u"missing")));
  QCOMPARE(list.Path(), temp.Text());
  QCOMPARE(list.ListCount(), 2);
}

void TestLists::fileNonUtf8NameRoundTrips() {
  if (names::NativeStyle != names::PathStyle::Posix) QSKIP("byte names are POSIX's");
  TempFolder temp;
  const std::u16string name = platform::TextFromNative("caf\xe9.txt");
  temp.Write(name, "content of the latin-1 file");
  temp.Write(u"plain.txt", "plain");
  kit::FileList list;
  QVERIFY(list.SetPath(temp.Text()));
  // The upper-case pattern has to find both lower-case names, also the one with the byte that is
  // not UTF-8.
  QVERIFY(list.SetPattern(u"*.TXT"));
  QCOMPARE(list.ListCount(), 2);
  QCOMPARE(list.List(0), name);  // "CAF" sorts before "PLAIN"
  // Joins folder and entry and turns the result back into native bytes; a changed byte would name
  // a file that does not exist.
  std::ifstream in(platform::NativeFromText(kit::ChildPath(list.Path(), list.List(0))), std::ios::binary);
  // Without the parentheses around the first argument this line would declare a function instead
  // of reading the file.
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  QCOMPARE(QByteArray::fromStdString(content), QByteArray("content of the latin-1 file"));
}

void TestLists::fileSelectionAndKeys() {
  TempFolder temp;
  for (const char16_t* name : {u"1.txt", u"2.txt", u"3.txt", u"4.txt"}) temp.Write(name, "x");
  kit::FileList list;
  QVERIFY(list.SetPath(temp.Text()));
  QCOMPARE(list.selectionMode(), QAbstractItemView::ExtendedSelection);
  list.SetSelected(1, true);
  list.SetSelected(3, true);
  QVERIFY(!list.Selected(0) && list.Selected(1) && !list.Selected(2) && list.Selected(3));
  // Index 4 is one past the last file and counts as not selected.
  QVERIFY(!list.Selected(4));
  // Clearing one entry must leave the others alone, so 3 is checked again.
  list.SetSelected(1, false);
  QVERIFY(!list.Selected(1) && list.Selected(3));

  QSignalSpy enter(&list, &kit::FileList::EnterPressed);
  QTest::keyClick(&list, Qt::Key_Return);
  QCOMPARE(enter.count(), 1);
  QVERIFY(list.Selected(3));  // Enter selects nothing and adds nothing by itself

  // A refresh refills the list and drops the selection.
  QVERIFY(list.Refresh());
  // Entry 3 still exists after the refresh, so a false here means that its selection was dropped.
  QVERIFY(!list.Selected(3));
}

QTEST_MAIN(TestLists)
#include "test_lists.moc"
