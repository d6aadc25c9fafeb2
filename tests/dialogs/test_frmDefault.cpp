// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the default folder dialog: calling contract, folders that are gone, the switch, free space, pop-up.
#include "DialogFixture.h"
#include "core/FileNames.h"
#include "dialogs/DefaultLayout.h"
#include "dialogs/frmDefault.h"
#include "kit/DriveList.h"
#include "kit/FolderList.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/Volumes.h"
#include "tests/support/ForwardingFs.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

using dialogs::frmDefault;
using dialogtest::Q;
using dialogtest::Run;
using testsupport::TempFolder;

// Puts the folder dialog through its calls in the order a caller has to keep: LoadWindow, then
// Configure for captions and switches, DirName and Yuko for the starting values, a showing, and
// afterwards pblnOk, DirName() and Yuko() for the result. Folders are real temporary ones. Free
// space, volumes and the temporary folder are replaced through process-wide hooks or an
// environment variable, which the tests set before they create the dialog. The layout figures are
// checked twice, as plain arithmetic in layoutPass and on a shown window in layoutOnScreen.
Q_DECLARE_METATYPE(std::optional<std::uint64_t>)

namespace {

// The real file system with a chosen answer for the free space.
class FreeSpaceFs : public testsupport::ForwardingFs {
public:
  explicit FreeSpaceFs(std::optional<std::uint64_t> free) : m_free(free) {}
  std::optional<std::uint64_t> FreeBytes(const std::u16string& p) override {
    asked.push_back(p);
    return m_free;
  }

  std::vector<std::u16string> asked;

private:
  std::optional<std::uint64_t> m_free;
};

const std::u16string kCaption = u"変更ファイル格納フォルダ名";

// The main window's configuration of the default folder command.
void Configure(frmDefault& dialog, bool offerSwitch, bool diskFree) {
  // Has to come after LoadWindow, which sets these fields to their starting values and would wipe
  // out what is written here.
  dialog.pstr_lblDrive_Caption = kCaption;
  dialog.pstr_cbxDrive_Hint = u"初期設定を無効にして、常に終了時のフォルダに復帰します";
  dialog.pblnYukoMukouOk = offerSwitch;
  dialog.pblnDiskFreeOk = diskFree;
  dialog.pstr_drvDrive_Hint = u"初期設定の変更ファイル格納ドライブ名を設定します";
  dialog.pstr_dlbDir_Hint = u"初期設定の変更ファイル格納フォルダ名を設定します";
  dialog.pstr_txtDir_Hint = u"初期設定の変更ファイル格納フォルダ名";
}

// Uses show() instead of exec(), so the test goes on while the dialog is open. A failing QVERIFY
// returns from this helper and not from the calling test.
void Open(frmDefault& dialog) {
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

std::u16string LongCurrentDir() { return core::LongPathGet(platform::Fs().CurrentDir()); }

}  // namespace

class TestFrmDefault : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this before the first test. Text formatted through the default locale then does
  // not vary with the machine, while freeSpace compares its figures character by character.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  void window();
  void callingContract();
  void leavingWithoutSet_data();
  void leavingWithoutSet();
  void switchedOff();
  void folderThatIsGone_data();
  void folderThatIsGone();
  void switchNotOffered();
  void freeSpace_data();
  void freeSpace();
  void copyFromThePaneOrTheTemporaryFolder();
  void driveWithoutMedium();
  void walkingIntoAnotherVolume();
  void popUpSurfaces_data();
  void popUpSurfaces();
  void enterInTheDriveList();
  void layoutPass_data();
  void layoutPass();
  void layoutOnScreen();
};

void TestFrmDefault::window() {
  Run run;
  frmDefault dialog(run.session);
  // Values written before the load must not survive it; the checks further down expect empty
  // texts, both switches on and pblnOk off.
  dialog.pblnYukoMukouOk = false;
  dialog.pstr_lblDrive_Caption = u"left over";
  QVERIFY(dialog.LoadWindow());
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Default"));
  QCOMPARE(dialog.btnOk->text(), QStringLiteral("設定"));
  QCOMPARE(dialog.btnCancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
  QCOMPARE(dialog.mnuInDir->text(), QStringLiteral("現在の変更ファイル格納フォルダからコピー"));
  QCOMPARE(dialog.mnuTmp->text(), QStringLiteral("Ｗｉｎｄｏｗｓのテンポラリからコピー"));
  QVERIFY(dialog.pstr_lblDrive_Caption.empty() && dialog.pstr_txtDir_Hint.empty());
  QVERIFY(dialog.pblnYukoMukouOk && dialog.pblnDiskFreeOk && !dialog.pblnOk);
  QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
  QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  QVERIFY(dialog.minimumSize() != dialog.maximumSize());  // resizable
  QCOMPARE(dialog.width(), kit::TwipsToPixelsX(5000, &dialog));
  QCOMPARE(dialog.lblDrive->textFormat(), Qt::PlainText);  // "&" is an ordinary character
  QVERIFY(dialog.txtDir->isReadOnly());

  // A stored height that is not a number makes LoadWindow return false. The setting is read at the
  // load, so a second dialog is needed to see it.
  run.settings.Put(u"Pelkora's Soft", u"Default_Height", u"tall");
  frmDefault broken(run.session);
  QVERIFY(!broken.LoadWindow());
}

void TestFrmDefault::callingContract() {
  TempFolder temp;
  // This is the one subfolder, so entry 0 of the folder list is Sub.
  temp.MakeFolder(u"Sub");
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, false);
  dialog.DirName(temp.Text());
  dialog.Yuko(true);
  Open(dialog);

  QVERIFY(!dialog.pblnOk);
  // Nothing differs from the starting values yet, so there is nothing to set.
  QVERIFY(!dialog.btnOk->isEnabled());
  QCOMPARE(Q(dialog.DirName()), Q(core::LongPathGet(temp.Text())));
  // The list keeps the path as it was given, while DirName() returns its LongPathGet form and
  // txtDir shows the ShortDispPath of that.
  QCOMPARE(Q(dialog.dlbDir->Path()), Q(temp.Text()));
  QCOMPARE(dialog.txtDir->text(), Q(names::ShortDispPath(core::LongPathGet(temp.Text()))));
  QCOMPARE(dialog.lblDrive->text(), Q(kCaption));
  QCOMPARE(dialog.cbxDrive->toolTip(), Q(dialog.pstr_cbxDrive_Hint));
  QCOMPARE(dialog.drvDrive->toolTip(), Q(dialog.pstr_drvDrive_Hint));
  QCOMPARE(dialog.dlbDir->toolTip(), Q(dialog.pstr_dlbDir_Hint));
  QCOMPARE(dialog.txtDir->toolTip(), Q(dialog.pstr_txtDir_Hint));
  QCOMPARE(dialog.btnOk->toolTip(), QStringLiteral("設定を有効にして、閉じます"));
  QCOMPARE(dialog.lblDrive->toolTip(), QString());
  QVERIFY(dialog.cbxDrive->isVisible() && dialog.dlbDir->isEnabled());

  // The user opens the subfolder with the keyboard: the texts follow and the set button comes on.
  dialog.dlbDir->SetListIndex(0);
  QTest::keyClick(dialog.dlbDir, Qt::Key_Return);
  QCOMPARE(Q(dialog.dlbDir->Path()), Q(temp.TextOf(u"Sub")));
  QCOMPARE(dialog.txtDir->text(), Q(names::ShortDispPath(core::LongPathGet(temp.TextOf(u"Sub")))));
  QVERIFY(dialog.btnOk->isEnabled());

  QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  QVERIFY(dialog.pblnOk);
  QCOMPARE(Q(dialog.DirName()), Q(core::LongPathGet(temp.TextOf(u"Sub"))));
  QVERIFY(dialog.Yuko());

  // A second showing starts over: not confirmed, set button off, tooltips as the Options say.
  run.session.options.Tip = false;
  // The same dialog is shown again without a new load, so this reset belongs to the showing and
  // not to LoadWindow.
  Open(dialog);
  QVERIFY(!dialog.pblnOk && !dialog.btnOk->isEnabled());
  QCOMPARE(dialog.dlbDir->toolTip(), QString());
}

void TestFrmDefault::leavingWithoutSet_data() {
  QTest::addColumn<QString>("escapeAt");  // the control that has the focus when Escape is pressed; "" clicks cancel
  QTest::newRow("cancel button") << "";
  QTest::newRow("escape key") << "frmDefault";
  QTest::newRow("escape in the folder list") << "dlbDir";
  QTest::newRow("escape in the drive list") << "drvDrive";
  QTest::newRow("escape on the switch") << "cbxDrive";
  QTest::newRow("escape in the path text") << "txtDir";
}

void TestFrmDefault::leavingWithoutSet() {
  QFETCH(QString, escapeAt);
  TempFolder temp;
  temp.MakeFolder(u"Sub");
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, false);
  dialog.DirName(temp.Text());
  dialog.Yuko(true);
  QTimer::singleShot(0, &dialog, [&] {
    dialog.dlbDir->SetPath(temp.TextOf(u"Sub"));
    dialog.cbxDrive->click();
    if (escapeAt.isEmpty()) {
      dialog.btnCancel->click();
    } else {
      QWidget* focus = escapeAt == u"frmDefault" ? &dialog : dialog.findChild<QWidget*>(escapeAt);
      QVERIFY(focus);
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_Escape);
    }
    // Escape was not taken: end the showing anyway, so that the failure is reported.
    if (dialog.isVisible()) dialog.done(QDialog::Accepted);
  });
  // The fallback in the lambda ends with Accepted, so an Escape that was ignored shows up here as
  // the wrong result.
  QCOMPARE(dialog.exec(), int(QDialog::Rejected));
  QVERIFY(!dialog.isVisible());
  QVERIFY(!dialog.pblnOk);
}

void TestFrmDefault::switchedOff() {
  TempFolder temp;
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, false);
  dialog.DirName(temp.Text());
  dialog.Yuko(false);
  Open(dialog);
  QVERIFY(!dialog.Yuko());
  for (QWidget* control :
       std::initializer_list<QWidget*>{dialog.lblDrive, dialog.drvDrive, dialog.dlbDir, dialog.txtDir}) {
    QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
  }
  QCOMPARE(Q(dialog.DirName()), Q(core::LongPathGet(temp.Text())));  // disabled but holding the folder

  QTest::mouseClick(dialog.cbxDrive, Qt::LeftButton);
  QVERIFY(dialog.Yuko());
  QVERIFY(dialog.btnOk->isEnabled());
  QVERIFY(dialog.dlbDir->isEnabled() && dialog.drvDrive->isEnabled() && dialog.txtDir->isEnabled());
}

void TestFrmDefault::folderThatIsGone_data() {
  QTest::addColumn<QString>("folder");
  QTest::newRow("removed folder") << "gone";
  QTest::newRow("a file, not a folder") << "file.txt";
  QTest::newRow("empty text") << "";
  QTest::newRow("relative path") << "relative/path";
}

void TestFrmDefault::folderThatIsGone() {
  QFETCH(QString, folder);
  TempFolder temp;
  temp.Write(u"file.txt", "x");
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, false);
  std::u16string text = folder.toStdU16String();
  if (folder == "gone" || folder == "file.txt") text = temp.TextOf(text);
  dialog.DirName(text);
  dialog.Yuko(true);
  Open(dialog);
  // Whatever the row, the current folder takes over, in its LongPathGet form, and the drive list
  // follows it.
  QCOMPARE(Q(dialog.DirName()), Q(LongCurrentDir()));
  QCOMPARE(Q(dialog.drvDrive->Drive()), Q(dialog.drvDrive->DriveOf(platform::Fs().CurrentDir())));
  // The replacement is not a change by the user, so the set button stays off.
  QVERIFY(!dialog.btnOk->isEnabled());
}

void TestFrmDefault::switchNotOffered() {
  TempFolder temp;
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, false);
  Open(dialog);
  // With the switch shown the label starts at 435 twips, without it at 60: at 96 dpi, 29 and 4
  // pixels. The same dialog is shown twice, so the second showing has to move the label.
  QCOMPARE(dialog.lblDrive->x(), kit::TwipsToPixelsX(435, &dialog));
  dialog.hide();

  Configure(dialog, false, false);
  dialog.DirName(temp.Text());
  dialog.Yuko(false);  // whatever the caller writes
  Open(dialog);
  QVERIFY(!dialog.cbxDrive->isVisible());
  // Without a switch to turn it on, Yuko() answers true even though false was written before the
  // showing.
  QVERIFY(dialog.Yuko());
  QVERIFY(dialog.dlbDir->isEnabled() && dialog.txtDir->isEnabled());
  QCOMPARE(dialog.lblDrive->x(), kit::TwipsToPixelsX(60, &dialog));
  QVERIFY(!dialog.btnOk->isEnabled());
}

void TestFrmDefault::freeSpace_data() {
  QTest::addColumn<bool>("asked");
  QTest::addColumn<std::optional<std::uint64_t>>("free");
  QTest::addColumn<QString>("label");
  const QString caption = Q(kCaption);
  // 1294000000 / 1048576 is about 1234.055, shown with one decimal as 1,234.1.
  QTest::newRow("1,294,000,000 bytes") << true << std::optional<std::uint64_t>(1294000000)
                                       << caption + " (1,234.1M Free)";
  // 5ull << 30 is 5368709120, more than 32 bits hold; divided by 1048576 it is 5120.0.
  QTest::newRow("5 GiB, the full amount")
      << true << std::optional<std::uint64_t>(5ull << 30) << caption + " (5,120.0M Free)";
  // A failed query and a result of 0 look the same to the user: the caption without a figure.
  QTest::newRow("the query fails") << true << std::optional<std::uint64_t>() << caption;
  QTest::newRow("nothing free") << true << std::optional<std::uint64_t>(0) << caption;
  QTest::newRow("not asked for") << false << std::optional<std::uint64_t>(1294000000) << caption;
}

void TestFrmDefault::freeSpace() {
  QFETCH(bool, asked);
  QFETCH(std::optional<std::uint64_t>, free);
  QFETCH(QString, label);
  TempFolder temp;
  FreeSpaceFs fs(free);
  // Declared after fs and before the dialog: the dialog works with fs for its whole life, and fs
  // outlives both.
  platform::ScopedFileSystem scoped(fs);
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, asked);
  dialog.DirName(temp.Text());
  dialog.Yuko(true);
  Open(dialog);
  QCOMPARE(dialog.lblDrive->text(), label);
  // Without a query the list of paths is empty, and back() on an empty vector is undefined, hence
  // the condition. The path asked for is the drive, not the folder.
  if (asked) QCOMPARE(Q(fs.asked.back()), Q(dialog.drvDrive->Drive()));
  QVERIFY(dialog.lblDrive->width() >= dialog.lblDrive->sizeHint().width());  // sized to its text
}

void TestFrmDefault::copyFromThePaneOrTheTemporaryFolder() {
  TempFolder shown, pane, temporary;
#ifdef _WIN32
  const char* const variable = "TMP";  // the first one GetTempPath reads
  const char16_t separator = u'\\';
#else
  const char* const variable = "TMPDIR";
  const char16_t separator = u'/';
#endif
  // qgetenv gives a null array for a variable that is not set, which lets the end of the test tell
  // unset from empty.
  const QByteArray oldTmp = qgetenv(variable);
  qputenv(variable, QString::fromStdU16String(temporary.Text() + separator).toLocal8Bit());
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, false);
  dialog.DirName(shown.Text());
  dialog.Yuko(false);  // neither item depends on the switch
  Open(dialog);

  // The pane's folder equal to the one shown changes nothing.
  dialog.pstr_InDir = shown.Text();
  dialog.mnuInDir->trigger();
  QVERIFY(!dialog.btnOk->isEnabled());

  dialog.pstr_InDir = pane.Text();
  dialog.mnuInDir->trigger();
  QCOMPARE(Q(dialog.DirName()), Q(core::LongPathGet(pane.Text())));
  QVERIFY(dialog.btnOk->isEnabled());

  // The temporary folder comes with a separator at its end; DirName reads it without one.
  QVERIFY(platform::Fs().TempDir().back() == separator);
  dialog.mnuTmp->trigger();
  QCOMPARE(Q(dialog.DirName()), Q(core::LongPathGet(temporary.Text())));
  QCOMPARE(dialog.txtDir->text(), Q(names::ShortDispPath(core::LongPathGet(temporary.Text()))));
  if (oldTmp.isNull()) {
    qunsetenv(variable);
  } else {
    qputenv(variable, oldTmp);
  }
}

void TestFrmDefault::driveWithoutMedium() {
#ifdef _WIN32
  QSKIP("a volume inside a folder is a POSIX mount point; a Windows drive is its letter");
#endif
  TempFolder temp;
  // The folder is not created, so the volume has a mount point that cannot be read.
  const std::u16string absent = temp.TextOf(u"no-medium");
  // The lambda refers to absent, a local of this test, so the source has to be replaced before the
  // test returns.
  platform::SetVolumeSource([&] { return std::vector<platform::Volume>{{u"/", {}}, {absent, {}}}; });
  {
    Run run;
    frmDefault dialog(run.session);
    QVERIFY(dialog.LoadWindow());
    Configure(dialog, true, false);
    dialog.DirName(temp.Text());
    dialog.Yuko(true);
    Open(dialog);
    QCOMPARE(dialog.drvDrive->DriveCount(), 2);
    dialog.drvDrive->setCurrentIndex(1);  // the user picks the drive without a medium
    QCOMPARE(Q(dialog.drvDrive->Drive()), QStringLiteral("/"));
    QCOMPARE(dialog.drvDrive->currentIndex(), 0);
    QCOMPARE(Q(dialog.dlbDir->Path()), Q(temp.Text()));
  }
  platform::SetVolumeSource({});
}

void TestFrmDefault::walkingIntoAnotherVolume() {
#ifdef _WIN32
  QSKIP("a volume inside a folder is a POSIX mount point; a Windows drive is its letter");
#endif
  TempFolder temp;
  temp.MakeFolder(u"usb");
  temp.MakeFolder(u"usb/photos");
  const std::u16string volume = temp.TextOf(u"usb");
  // The usb folder lies below / and is a volume of its own, so its paths match both; the checks
  // expect the deeper one to win.
  platform::SetVolumeSource([&] { return std::vector<platform::Volume>{{u"/", {}}, {volume, {}}}; });
  {
    FreeSpaceFs fs(std::uint64_t(1) << 20);
    platform::ScopedFileSystem scoped(fs);
    Run run;
    frmDefault dialog(run.session);
    QVERIFY(dialog.LoadWindow());
    Configure(dialog, true, true);
    dialog.DirName(temp.Text());
    dialog.Yuko(true);
    Open(dialog);
    QCOMPARE(Q(dialog.drvDrive->Drive()), QStringLiteral("/"));
    dialog.dlbDir->SetListIndex(0);
    QTest::keyClick(dialog.dlbDir, Qt::Key_Return);  // into the mount point
    QCOMPARE(Q(dialog.drvDrive->Drive()), Q(volume));
    QCOMPARE(Q(fs.asked.back()), Q(volume));
    dialog.DirName(volume + u"/photos");
    QCOMPARE(Q(dialog.drvDrive->Drive()), Q(volume));
    // From usb/photos to usb, still on the volume, then from usb to its parent, where the drive
    // changes back to /.
    QTest::keyClick(dialog.dlbDir, Qt::Key_Backspace);
    QTest::keyClick(dialog.dlbDir, Qt::Key_Backspace);  // back out of it
    QCOMPARE(Q(dialog.dlbDir->Path()), Q(temp.Text()));
    QCOMPARE(Q(dialog.drvDrive->Drive()), QStringLiteral("/"));
  }
  platform::SetVolumeSource({});
}

void TestFrmDefault::popUpSurfaces_data() {
  QTest::addColumn<QString>("surface");
  QTest::addColumn<bool>("opens");
  QTest::addColumn<bool>("yuko");
  QTest::newRow("folder list") << "dlbDir" << true << true;
  QTest::newRow("path text") << "txtDir" << true << true;
  QTest::newRow("window background") << "" << true << true;
  // Switching off disables these controls, yet the pop-up still has to open over them, since its
  // copy items do not depend on the switch.
  QTest::newRow("folder list, switch off") << "dlbDir" << true << false;
  QTest::newRow("path text, switch off") << "txtDir" << true << false;
  QTest::newRow("drive list") << "drvDrive" << false << true;
  QTest::newRow("set button") << "btnOk" << false << true;
  QTest::newRow("button panel") << "pnlDefault" << false << true;
}

void TestFrmDefault::popUpSurfaces() {
  QFETCH(QString, surface);
  QFETCH(bool, opens);
  QFETCH(bool, yuko);
  TempFolder temp;
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, false);
  dialog.DirName(temp.Text());
  dialog.Yuko(yuko);
  Open(dialog);
  QCOMPARE(dialog.dlbDir->isEnabled(), yuko);
  QWidget* target = &dialog;
  QPoint at(dialog.width() - 3, dialog.lblDrive->y() + 2);  // right of the label: the background
  if (!surface.isEmpty()) {
    target = dialog.findChild<QWidget*>(surface);
    at = target->rect().center();
    if (surface == "pnlDefault") at.setX(target->width() - 5);  // clear of the buttons on its left
    // A list is a scroll area whose mouse events arrive at its viewport, so the click goes there.
    if (auto* list = qobject_cast<QAbstractItemView*>(target)) target = list->viewport();
  }
  bool shown = false;
  // Started before the click because a menu run with exec() holds up mouseClick until it closes;
  // the timer then fires in the menu's own loop and closes it.
  QTimer::singleShot(50, &dialog, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      // Compared with mnuPopup itself, so another pop-up, such as the edit menu built into a
      // QLineEdit, does not count.
      shown = popup == dialog.mnuPopup;
      popup->close();
    }
  });
  QTest::mouseClick(target, Qt::RightButton, {}, at);
  QTest::qWait(100);
  QCOMPARE(shown, opens);
}

void TestFrmDefault::enterInTheDriveList() {
  TempFolder temp;
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, false);
  dialog.DirName(temp.Text());
  dialog.Yuko(true);
  Open(dialog);
  // focusWidget() reports a widget of the active window, so the dialog has to be active before the
  // focus is checked.
  dialog.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  dialog.drvDrive->setFocus();
  QTest::keyClick(dialog.drvDrive, Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.dlbDir));
  QVERIFY(dialog.isVisible());
}

// The width is the client width less 60 on both sides, 4000 - 120 = 3880. The path text stands 15
// above the bottom, 5000 - 15 - 375 = 4610, and the list fills the room from 1350 to 60 above it:
// 4610 - 60 - 1350 = 3200.
void TestFrmDefault::layoutPass_data() {
  QTest::addColumn<double>("width");
  QTest::addColumn<double>("height");
  QTest::addColumn<bool>("moves");
  QTest::addColumn<int>("w");
  QTest::addColumn<int>("listHeight");  // -1: kept
  QTest::addColumn<double>("textTop");
  // Designed figures: panel 615, label at 720 and 195 high, drive list 315, path text 375.
  QTest::newRow("designed window") << 4000.0 << 5000.0 << true << 3880 << 3200 << 4610.0;
  // 2.5 goes to 2 and 3.5 in the next row to 4, the nearest even number each time.
  QTest::newRow("width half to even, down") << 122.5 << 5000.0 << true << 2 << 3200 << 4610.0;
  QTest::newRow("width half to even, up") << 123.5 << 5000.0 << true << 4 << 3200 << 4610.0;
  // 5000.5 leaves 3200.5 for the list, which rounds to 3200; the text follows the rounded list,
  // 1350 + 3200 + 60 = 4610, and not 4610.5.
  QTest::newRow("height half to even") << 4000.0 << 5000.5 << true << 3880 << 3200 << 4610.0;
  QTest::newRow("list just one twip") << 4000.0 << 1801.0 << true << 3880 << 1 << 1411.0;
  // 1500 - 1800 leaves -300 for the list. No height is given then, and the text is placed from the
  // bottom: 1500 - 390 = 1110.
  QTest::newRow("too short: list kept, text over it") << 4000.0 << 1500.0 << true << 3880 << -1 << 1110.0;
  QTest::newRow("zero height left for the list") << 4000.0 << 1800.0 << true << 3880 << -1 << 1410.0;
  // Without a positive width there is no layout at all, here 120 - 120 = 0.
  QTest::newRow("too narrow") << 120.0 << 5000.0 << false << 0 << 0 << 0.0;
  // 40000 - 120 = 39880 is more than the 32767 of a signed 16-bit number; in the next row it is
  // the list height, 40000 - 1800 = 38200.
  QTest::newRow("beyond 16 bits") << 40000.0 << 5000.0 << false << 0 << 0 << 0.0;
  QTest::newRow("height beyond 16 bits") << 4000.0 << 40000.0 << false << 0 << 0 << 0.0;
}

void TestFrmDefault::layoutPass() {
  QFETCH(double, width);
  QFETCH(double, height);
  QFETCH(bool, moves);
  QFETCH(int, w);
  QFETCH(int, listHeight);
  QFETCH(double, textTop);
  dialogs::DefaultLayoutInput in;
  in.clientWidth = width;
  in.clientHeight = height;
  const auto out = dialogs::DefaultLayout(in);
  QCOMPARE(out.has_value(), moves);
  if (!moves) return;
  QCOMPARE(out->left, 60.0);
  QCOMPARE(out->width, w);
  // Label top, label height and a gap of 60: 720 + 195 + 60 = 975. The list follows the same way,
  // 975 + 315 + 60 = 1350.
  QCOMPARE(out->driveTop, 975.0);
  QCOMPARE(out->listTop, 1350.0);
  // An absent height means the list keeps the one it has; value_or turns it into the -1 of the
  // rows.
  QCOMPARE(out->listHeight.value_or(-1), listHeight);
  QCOMPARE(out->textTop, textTop);
  // With whole heights the text box ends 15 twips above the bottom, however short the window.
  if (height == std::floor(height)) QCOMPARE(out->textTop + in.textHeight, height - 15);
}

void TestFrmDefault::layoutOnScreen() {
  TempFolder temp;
  Run run;
  frmDefault dialog(run.session);
  QVERIFY(dialog.LoadWindow());
  Configure(dialog, true, false);
  dialog.DirName(temp.Text());
  dialog.Yuko(true);
  Open(dialog);
  for (const QSize size : {QSize(400, 420), QSize(250, 300), QSize(500, 90)}) {
    const int listHeight = dialog.dlbDir->height();
    dialog.resize(size);
    QTest::qWait(1);
    const int margin = kit::TwipsToPixelsX(60, &dialog);
    QCOMPARE(dialog.drvDrive->x(), margin);
    QCOMPARE(dialog.dlbDir->x(), margin);
    QCOMPARE(dialog.txtDir->x(), margin);
    QVERIFY(std::abs(dialog.txtDir->width() - (dialog.width() - 2 * margin)) <= 1);
    QVERIFY(dialog.drvDrive->y() > dialog.lblDrive->geometry().bottom());
    QVERIFY(dialog.dlbDir->y() > dialog.drvDrive->geometry().bottom());
    // The path text ends at the bottom edge (15 twips is one pixel or less).
    QVERIFY(std::abs(dialog.txtDir->geometry().bottom() + 1 - dialog.height()) <= 2);
    // At 96 dpi 90 pixels are 1350 twips, under the 1800 that the other parts and gaps take, so
    // the list keeps its height.
    if (size.height() < 100) QCOMPARE(dialog.dlbDir->height(), listHeight);
  }
}

// QTEST_MAIN supplies main() with a QApplication; the .moc file is included because a Q_OBJECT
// class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestFrmDefault)
#include "test_frmDefault.moc"
