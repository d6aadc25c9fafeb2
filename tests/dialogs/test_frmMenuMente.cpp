// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the folder alias maintenance dialog: what it shows, the editing commands and what it hands back.
#include "DialogFixture.h"
#include "dialogs/frmMenuMente.h"
#include "names/basAll.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using dialogs::frmMenuMente;
using dialogtest::Q;
using dialogtest::Run;

namespace {

// Holds what one slot of the dialog carries: the name shown in the list and the folder behind it.
// Both are UTF-16 strings because Set_Menu and Get_Menu work with that type.
struct Alias {
  std::u16string name, dir;
};

// The names must stay distinct, because DirOf and moves() find a folder by its name. B has the
// longest folder, which is the one whose shortened display is looked at.
const std::vector<Alias> kThree{{u"A", u"/data/a"}, {u"B", u"/data/b/deeper/and/deeper/still"}, {u"C", u"/data/c"}};

// The folder pane's calling sequence, up to the showing.
void Open(frmMenuMente& dialog, const std::vector<Alias>& aliases) {
  // Every slot is written, the unused ones with empty strings, so a second Open on the same dialog
  // leaves no entry from the first. With three aliases, slots 0 to 2 are filled and the rest are
  // cleared.
  for (std::int16_t i = 0; i < frmMenuMente::kSlots; ++i) {
    const bool used = i < static_cast<std::int16_t>(aliases.size());
    dialog.Set_Menu(i, used ? aliases[i].name : u"", used ? aliases[i].dir : u"");
  }
  // The caption has to be set before show(), since the window title is this text with a fixed
  // ending, as activation() checks.
  dialog.pstr_Me_Caption = u"変更ファイル格納フォルダ";
  dialog.show();
  // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling test
  // goes on.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// "name=dir" for every alias handed back, as the folder pane reads them.
QStringList HandedBack(const frmMenuMente& dialog) {
  QStringList out;
  // MenuCount() is the index of the last used slot, not a number of entries, hence the <=. Three
  // aliases give 2 and i runs from 0 to 2; an empty list gives -1 and the loop never starts.
  for (std::int16_t i = 0; i <= dialog.MenuCount(); ++i) {
    std::u16string name, dir;
    dialog.Get_Menu(i, name, dir);
    out << Q(name) + "=" + Q(dir);
  }
  return out;
}

// Reads the texts of the list widget from top to bottom. HandedBack reads through Get_Menu
// instead, so checking both shows that the list and the stored slots have not drifted apart.
QStringList Shown(const frmMenuMente& dialog) {
  QStringList out;
  for (int i = 0; i < dialog.lbxMenu->count(); ++i) out << dialog.lbxMenu->item(i)->text();
  return out;
}

// Asks for the selection and not the current row, because Qt can keep a current row while nothing
// is selected. The result is -1 when no entry is selected.
int Selected(const frmMenuMente& dialog) {
  const auto items = dialog.lbxMenu->selectedItems();
  return items.isEmpty() ? -1 : dialog.lbxMenu->row(items.front());
}

// Gives the text txtDir should show, which is the shortened folder and not the stored one. Only
// names in kThree are known; for others the result is an empty string, so a renamed entry has to
// be looked up under its old name.
QString DirOf(const QString& name) {
  for (const Alias& alias : kThree) {
    if (Q(alias.name) == name) return Q(names::ShortDispPath(alias.dir));
  }
  return {};
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first fills the table whose
// rows the test of the same name is repeated for. Each test makes its own Run and dialog and loads
// the window before using it, so no state passes from one test to the next.
class TestFrmMenuMente : public QObject {
  Q_OBJECT

private slots:
  void window();
  void activation_data();
  void activation();
  void moves_data();
  void moves();
  void deletes_data();
  void deletes();
  void deleteAllThenCancelOrSet_data();
  void deleteAllThenCancelOrSet();
  void rename_data();
  void rename();
  void tenAliasesAndIndexLimits();
  void clickingAnEntryShowsItsFolder();
  void theUserCannotLeaveTheListWithoutAChoice_data();
  void theUserCannotLeaveTheListWithoutAChoice();
  void keepsItsStartUpFont();
  void enterAndEscapeDoNotClose();
};

// Looks at the window as loaded, without showing it. The last lines use a second dialog to see a
// load fail.
void TestFrmMenuMente::window() {
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  QCOMPARE(dialog.btnName->text(), QStringLiteral("名前の変更"));
  QCOMPARE(dialog.btnOk->text(), QStringLiteral("設定"));
  QCOMPARE(dialog.btnCancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
  QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
  // Equal minimum and maximum sizes mean the user cannot resize the window.
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
  // The design width is in twips, 1440 to the inch. On a screen of 96 dots per inch that is 15
  // twips to a pixel, so 6210 becomes 414 pixels.
  QCOMPARE(dialog.width(), kit::TwipsToPixelsX(6210, &dialog));
  QVERIFY(dialog.txtDir->isReadOnly());
  // The four pictures come from our resources and draw.
  for (QPushButton* button : {dialog.btnUp, dialog.btnDown, dialog.btnDel, dialog.btnDelAll}) {
    // A picture that cannot be found gives a null pixmap. The buttons have no text, so without the
    // picture nothing would tell them apart; the message names the button that failed.
    QVERIFY2(!button->icon().pixmap(32, 32).isNull(), qPrintable(button->objectName()));
    QVERIFY(button->text().isEmpty());
  }
  // The table is used twice, first for the texts that are there after loading and then to see each
  // of them removed.
  const std::vector<std::pair<QWidget*, QString>> tips{
      {dialog.btnOk, "設定を有効にして、閉じます"},
      {dialog.btnCancel, "設定を中断して、閉じます"},
      {dialog.btnName, "現在選択しているフォルダエリアス名の変更します"},
      {dialog.txtDir, "フォルダエリアス名に対応するフォルダ名"},
      {dialog.lbxMenu, "フォルダエリアス登録一覧"},
      {dialog.btnUp, "現在選択しているフォルダエリアスを１つ上に移動します"},
      {dialog.btnDown, "現在選択しているフォルダエリアスを１つ下に移動します"},
      {dialog.btnDel, "現在選択しているフォルダエリアスを削除します"},
      {dialog.btnDelAll, "全て削除します"}};
  for (const auto& [control, tip] : tips) QCOMPARE(control->toolTip(), tip);
  dialog.SetToolTip(false);
  for (const auto& tip : tips) QCOMPARE(tip.first->toolTip(), QString());

  // The stored position is not a number, so LoadWindow must return false. The value goes in before
  // the second dialog is loaded; the first one has already read its position.
  run.settings.Put(u"Pelkora's Soft", u"MenuMente_Top", u"x");
  frmMenuMente broken(run.session);
  QVERIFY(!broken.LoadWindow());
}

// The list ends at the first slot that lacks a name or a folder, and the rows put that gap in
// different places. The names in "shown" are those in front of the gap.
void TestFrmMenuMente::activation_data() {
  QTest::addColumn<int>("gapAt");       // slot left incomplete, -1 for none
  QTest::addColumn<bool>("gapInName");  // the name is empty, else the folder
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("three complete") << -1 << false << QStringList{"A", "B", "C"};
  QTest::newRow("empty name in slot 1") << 1 << true << QStringList{"A"};
  QTest::newRow("empty folder in slot 2") << 2 << false << QStringList{"A", "B"};
  QTest::newRow("empty slot 0") << 0 << true << QStringList{};
}

void TestFrmMenuMente::activation() {
  QFETCH(int, gapAt);
  QFETCH(bool, gapInName);
  QFETCH(QStringList, shown);
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  // Without this the later check would also pass if showing the dialog did not reset the flag,
  // because it would have been false all along.
  dialog.pblnOk = true;  // left over from an earlier showing
  std::vector<Alias> aliases = kThree;
  aliases.push_back({u"D", u"/data/d"});  // after the gap: neither shown nor handed back
  // The conditional picks one of the two strings in place, and clear() empties that one. For gapAt
  // 2 with gapInName false the folder of C goes, so the list stops after B and D is not reached.
  if (gapAt >= 0) (gapInName ? aliases[gapAt].name : aliases[gapAt].dir).clear();
  Open(dialog, aliases);

  QCOMPARE(dialog.windowTitle(), QStringLiteral("変更ファイル格納フォルダのエリアスメンテナンス"));
  QVERIFY(!dialog.pblnOk);
  // The first row names three entries, but without a gap D counts as well, so four are expected.
  if (gapAt < 0) shown << "D";
  QCOMPARE(Shown(dialog), shown);
  const bool any = !shown.isEmpty();
  // Showing the dialog selects the first entry, if there is one.
  QCOMPARE(Selected(dialog), any ? 0 : -1);
  QCOMPARE(dialog.txtDir->text(), any ? DirOf("A") : QString());
  // The element type is spelled out because the pointers are of different widget classes, from
  // which a plain braced list could not deduce one.
  for (QWidget* control : std::initializer_list<QWidget*>{dialog.txtDir, dialog.lbxMenu, dialog.btnUp, dialog.btnDown,
                                                          dialog.btnDel, dialog.btnDelAll, dialog.btnName}) {
    QCOMPARE(control->isEnabled(), any);
  }
  // Set and Cancel stay enabled even with an empty list, since they are the ways to close the
  // dialog.
  QVERIFY(dialog.btnOk->isEnabled() && dialog.btnCancel->isEnabled());
  // Four entries give 3 as the last index, and an empty list gives -1.
  QCOMPARE(dialog.MenuCount(), std::int16_t(shown.size() - 1));
  QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
  QVERIFY(dialog.pblnOk);
  QCOMPARE(HandedBack(dialog).size(), shown.size());
}

// The selection follows the moved entry: B moved up goes from row 1 to row 0 and stays selected.
// At either end of the list the order and the selection stay as they were.
void TestFrmMenuMente::moves_data() {
  QTest::addColumn<int>("select");
  QTest::addColumn<bool>("up");
  QTest::addColumn<QStringList>("order");
  QTest::addColumn<int>("selected");
  QTest::newRow("B up") << 1 << true << QStringList{"B", "A", "C"} << 0;
  QTest::newRow("C up") << 2 << true << QStringList{"A", "C", "B"} << 1;
  QTest::newRow("first up stays") << 0 << true << QStringList{"A", "B", "C"} << 0;
  QTest::newRow("A down") << 0 << false << QStringList{"B", "A", "C"} << 1;
  QTest::newRow("B down") << 1 << false << QStringList{"A", "C", "B"} << 2;
  QTest::newRow("last down stays") << 2 << false << QStringList{"A", "B", "C"} << 2;
}

void TestFrmMenuMente::moves() {
  QFETCH(int, select);
  QFETCH(bool, up);
  QFETCH(QStringList, order);
  QFETCH(int, selected);
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog, kThree);
  // An item view takes mouse events on its viewport, and visualItemRect() gives its rectangle in
  // viewport coordinates, so the click has to go there and not to the list itself.
  QTest::mouseClick(dialog.lbxMenu->viewport(), Qt::LeftButton, {},
                    dialog.lbxMenu->visualItemRect(dialog.lbxMenu->item(select)).center());
  // Makes sure the click reached the entry, so that a wrong order later can be blamed on the move
  // button.
  QCOMPARE(Selected(dialog), select);
  QTest::mouseClick(up ? dialog.btnUp : dialog.btnDown, Qt::LeftButton);

  QCOMPARE(Shown(dialog), order);
  QCOMPARE(Selected(dialog), selected);
  QCOMPARE(dialog.txtDir->text(), DirOf(order[selected]));
  QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
  QStringList expected;
  // Builds the expected entries in the new order with full folders, because only txtDir shortens
  // them. For "B up" the first one is "B=/data/b/deeper/and/deeper/still", followed by A and C.
  for (const QString& name : order) {
    for (const Alias& alias : kThree) {
      if (Q(alias.name) == name) expected << name + "=" + Q(alias.dir);
    }
  }
  QCOMPARE(HandedBack(dialog), expected);  // the folders moved with their names
  QCOMPARE(dialog.MenuCount(), std::int16_t(2));
}

// After a delete the same row stays selected and now holds the entry that followed. Deleting B
// from row 1 moves C up into it. If the last row goes, the one before it is selected, and -1
// stands for an emptied list.
void TestFrmMenuMente::deletes_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("select");
  QTest::addColumn<QStringList>("left");
  QTest::addColumn<int>("selected");
  QTest::newRow("the last of three") << 3 << 2 << QStringList{"A", "B"} << 1;
  QTest::newRow("the middle one") << 3 << 1 << QStringList{"A", "C"} << 1;
  QTest::newRow("the first one") << 3 << 0 << QStringList{"B", "C"} << 0;
  QTest::newRow("the only one") << 1 << 0 << QStringList{} << -1;
}

void TestFrmMenuMente::deletes() {
  QFETCH(int, count);
  QFETCH(int, select);
  QFETCH(QStringList, left);
  QFETCH(int, selected);
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  // Takes the first "count" aliases, so the row with count 1 opens with A alone.
  Open(dialog, std::vector<Alias>(kThree.begin(), kThree.begin() + count));
  dialog.lbxMenu->setCurrentRow(select);
  QTest::mouseClick(dialog.btnDel, Qt::LeftButton);

  QCOMPARE(Shown(dialog), left);
  QCOMPARE(Selected(dialog), selected);
  QCOMPARE(dialog.txtDir->text(), selected >= 0 ? DirOf(left[selected]) : QString());
  const bool any = !left.isEmpty();
  QCOMPARE(dialog.btnName->isEnabled(), any);
  QCOMPARE(dialog.lbxMenu->isEnabled(), any);
  QCOMPARE(dialog.btnDelAll->isEnabled(), any);
  QVERIFY(dialog.btnOk->isEnabled() && dialog.btnCancel->isEnabled());
  QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
  QCOMPARE(dialog.MenuCount(), std::int16_t(left.size() - 1));
  QStringList names;
  // Field 0 is the text before the first equals sign, which is the name; none of the names used
  // here contains that sign.
  for (const QString& entry : HandedBack(dialog)) names << entry.section('=', 0, 0);
  QCOMPARE(names, left);
  for (const QString& entry : HandedBack(dialog)) {
    // The folder handed back is the full one, while DirOf gives the shortened text, so it is
    // shortened before the two are compared. This shows that each folder stayed with its name.
    QCOMPARE(Q(names::ShortDispPath(entry.section('=', 1).toStdU16String())), DirOf(entry.section('=', 0, 0)));
  }
}

void TestFrmMenuMente::deleteAllThenCancelOrSet_data() {
  QTest::addColumn<bool>("set");
  QTest::newRow("cancel") << false;
  QTest::newRow("set") << true;
}

void TestFrmMenuMente::deleteAllThenCancelOrSet() {
  QFETCH(bool, set);
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  // exec() blocks until a button closes the dialog, so the clicks are queued beforehand. The zero
  // timer fires once the event loop inside exec() is running.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.btnDelAll->click();
    QVERIFY(Shown(dialog).isEmpty());
    QVERIFY(dialog.txtDir->text().isEmpty() && !dialog.btnUp->isEnabled() && !dialog.txtDir->isEnabled());
    (set ? dialog.btnOk : dialog.btnCancel)->click();
  });
  // The slots are filled here and not through Open(), because exec() does the showing in this
  // test.
  for (std::int16_t i = 0; i < 3; ++i) dialog.Set_Menu(i, kThree[i].name, kThree[i].dir);
  dialog.exec();
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.pblnOk, set);  // on cancel the folder pane reads nothing
  // The count is -1 after Cancel as well: cancelling does not bring the deleted entries back. The
  // caller can tell the two cases apart only by pblnOk.
  QCOMPARE(dialog.MenuCount(), std::int16_t(-1));
  // Starting with text in both strings shows that Get_Menu empties them for an unused slot and
  // does not just leave them alone.
  std::u16string name = u"x", dir = u"y";
  dialog.Get_Menu(0, name, dir);
  QVERIFY(name.empty() && dir.empty());
}

// "refused" means that a message is expected and the name stays. The entry's own name in another
// case is no duplicate, so "a" replaces "A", while "B" belongs to another entry and is refused.
void TestFrmMenuMente::rename_data() {
  QTest::addColumn<bool>("answered");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("nameAfter");
  QTest::addColumn<bool>("refused");
  QTest::newRow("input box cancelled") << false << ""
                                       << "A" << false;
  QTest::newRow("empty answer") << true << ""
                                << "A" << false;
  QTest::newRow("the same name") << true << "A"
                                 << "A" << false;
  QTest::newRow("another alias's name") << true << "B"
                                        << "A" << true;
  QTest::newRow("the same in another case") << true << "a"
                                            << "a" << false;
  QTest::newRow("taken as typed, blanks and all") << true << " 新しい名前 "
                                                  << " 新しい名前 " << false;
}

void TestFrmMenuMente::rename() {
  QFETCH(bool, answered);
  QFETCH(QString, answer);
  QFETCH(QString, nameAfter);
  QFETCH(bool, refused);
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  std::vector<std::u16string> asked;
  // Takes the place of the real input box, which would wait for a user. It keeps the three texts
  // it was called with and returns the row's answer, or nullopt for a cancelled box.
  dialog.InputBox = [&](const std::u16string& prompt, const std::u16string& title, const std::u16string& proposed) {
    asked = {prompt, title, proposed};
    return answered ? std::optional<std::u16string>(answer.toStdU16String()) : std::nullopt;
  };
  Open(dialog, kThree);
  QTest::mouseClick(dialog.btnName, Qt::LeftButton);

  // The vector stays empty if the box was never asked for, so this check has to come before the
  // elements are read.
  QCOMPARE(asked.size(), std::size_t(3));
  QCOMPARE(Q(asked[0]), QStringLiteral("フォルダエリアス名を入力してください"));
  QCOMPARE(Q(asked[1]), QStringLiteral("フォルダエリアス名の変更"));
  QCOMPARE(Q(asked[2]), QStringLiteral("A"));
  QCOMPARE(run.ui.messages.size(), std::size_t(refused ? 1 : 0));
  if (refused) QCOMPARE(Q(run.ui.messages[0]), QStringLiteral("すでに存在するフォルダエリアス名には変更できません"));
  QCOMPARE(Shown(dialog), (QStringList{nameAfter, "B", "C"}));
  QCOMPARE(Selected(dialog), 0);
  // The folder is looked up under "A" in every row, because a rename changes the name and leaves
  // the folder alone.
  QCOMPARE(dialog.txtDir->text(), DirOf("A"));
  QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
  QCOMPARE(HandedBack(dialog).front(), nameAfter + "=" + Q(kThree[0].dir));
}

void TestFrmMenuMente::tenAliasesAndIndexLimits() {
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  std::vector<Alias> ten;
  // Counts through the characters themselves, giving alias0 with /f/0 up to alias9 with /f/9.
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
    ten.push_back({u"alias" + std::u16string(1, digit), u"/f/" + std::u16string(1, digit)});
  }
  Open(dialog, ten);
  // Indexes 0 to 9 are the valid ones. These two calls lie just outside them and must change
  // nothing, which the count and the first and last entries confirm below.
  dialog.Set_Menu(10, u"eleven", u"/f/11");  // ignored
  dialog.Set_Menu(-1, u"minus", u"/f/m");    // ignored
  QCOMPARE(dialog.lbxMenu->count(), 10);
  dialog.lbxMenu->setCurrentRow(9);
  QTest::mouseClick(dialog.btnDown, Qt::LeftButton);  // the tenth cannot go further
  QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
  QCOMPARE(dialog.MenuCount(), std::int16_t(9));
  const QStringList back = HandedBack(dialog);
  QCOMPARE(back.size(), 10);
  QCOMPARE(back.front(), QStringLiteral("alias0=/f/0"));
  QCOMPARE(back.back(), QStringLiteral("alias9=/f/9"));
  // Takes in the first index past the end, one below zero and one far outside. Each must give two
  // empty strings in place of the text put in beforehand.
  for (std::int16_t outside : {std::int16_t(10), std::int16_t(-1), std::int16_t(100)}) {
    std::u16string name = u"x", dir = u"y";
    dialog.Get_Menu(outside, name, dir);
    QVERIFY(name.empty() && dir.empty());
  }
}

void TestFrmMenuMente::clickingAnEntryShowsItsFolder() {
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog, kThree);
  // Row 0 is already selected when the dialog opens, so going backwards from 2 makes every click
  // change the selection.
  for (int row : {2, 1, 0}) {
    QTest::mouseClick(dialog.lbxMenu->viewport(), Qt::LeftButton, {},
                      dialog.lbxMenu->visualItemRect(dialog.lbxMenu->item(row)).center());
    QCOMPARE(dialog.txtDir->text(), DirOf(Q(kThree[static_cast<std::size_t>(row)].name)));
  }
  // The long folder is shown shortened.
  QVERIFY(dialog.txtDir->text() != Q(kThree[1].dir) || DirOf("B") == Q(kThree[1].dir));
  // Clearing the selection from code gets to a state that the gestures in the next test must not
  // reach; the folder text goes with it.
  dialog.lbxMenu->clearSelection();
  QCOMPARE(dialog.txtDir->text(), QString());
}

// While the list holds entries one of them stays chosen, whatever the user clicks or presses in it.
void TestFrmMenuMente::theUserCannotLeaveTheListWithoutAChoice_data() {
  QTest::addColumn<QString>("gesture");
  QTest::newRow("Ctrl-click on the chosen entry") << "ctrl-click";
  QTest::newRow("click below the entries") << "click below";
  QTest::newRow("Ctrl+Space on the chosen entry") << "ctrl-space";
}

// Qt's own handling of these gestures can take the selection away, and the buttons work on the
// selected entry.
void TestFrmMenuMente::theUserCannotLeaveTheListWithoutAChoice() {
  QFETCH(QString, gesture);
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog, kThree);
  QWidget* viewport = dialog.lbxMenu->viewport();
  // Row 1 is chosen and not row 0, so a dialog that fell back to the first entry would be noticed.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, dialog.lbxMenu->visualItemRect(dialog.lbxMenu->item(1)).center());
  QCOMPARE(Selected(dialog), 1);
  if (gesture == u"ctrl-click") {
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier,
                      dialog.lbxMenu->visualItemRect(dialog.lbxMenu->item(1)).center());
  } else if (gesture == u"click below") {
    // Aims three pixels above the lower edge, which is blank as long as the three entries do not
    // fill the list.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 3));
  } else {
    // Keys go to the list itself, unlike mouse clicks, which go to its viewport.
    QTest::keyClick(dialog.lbxMenu, Qt::Key_Space, Qt::ControlModifier);
  }
  QCOMPARE(Selected(dialog), 1);
  QCOMPARE(dialog.txtDir->text(), DirOf("B"));
  // The commands still find their entry.
  dialog.btnUp->click();
  QCOMPARE(Shown(dialog), (QStringList{"B", "A", "C"}));
}

void TestFrmMenuMente::keepsItsStartUpFont() {
  Run run;
  run.session.options.Font_Size = 10;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  const QFont atLoad = dialog.lbxMenu->font();
  // The options change after loading, so a dialog that read its font again on showing would now
  // take 20 points and bold.
  run.session.options.Font_Size = 20;
  run.session.options.Font_Bold = true;
  Open(dialog, kThree);
  dialog.hide();
  // Shown a second time because the font must survive a later showing as well as the first.
  Open(dialog, kThree);
  QCOMPARE(dialog.lbxMenu->font(), atLoad);
  QCOMPARE(dialog.btnOk->font(), atLoad);
  QCOMPARE(dialog.font().pointSize(), 10);
}

void TestFrmMenuMente::enterAndEscapeDoNotClose() {
  Run run;
  frmMenuMente dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Open(dialog, kThree);
  // With the focus on Set or Cancel, Enter could press that very button, so both are tried besides
  // the list. Return is the main key and Enter the one on the keypad.
  for (QWidget* focus : std::initializer_list<QWidget*>{dialog.lbxMenu, dialog.btnOk, dialog.btnCancel}) {
    focus->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::keyClick(focus, key);
      QVERIFY2(dialog.isVisible(), qPrintable(focus->objectName()));
    }
  }
  // Still false, so none of the keys has confirmed the dialog either.
  QVERIFY(!dialog.pblnOk);
}

// Generates main() with an application object, which widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestFrmMenuMente)
#include "test_frmMenuMente.moc"
