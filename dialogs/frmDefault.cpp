// SPDX-License-Identifier: GPL-3.0-or-later
// frmDefault: the folder controls, their change handling, the pop-up, the free-space label and the layout pass.
#include "frmDefault.h"

#include "DefaultLayout.h"
#include "DialogGeometry.h"
#include "core/FileNames.h"
#include "core/Session.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "kit/DriveList.h"
#include "kit/FolderList.h"
#include "kit/ShownFolder.h"
#include "kit/WindowPosition.h"
#include "names/DiskFreeText.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace dialogs {

namespace {

const kit::PositionSpec kPosition{u"Default_", true, true, 1000, 1000, 5000, 5000};

// In twips: the buttons start at 120, are 375 high and have another 120 below them, 615 in all.
constexpr double kPanelHeight = 615;

QString Mv(std::int16_t id) { return QtText(resMorvane::ResText(id)); }
QString All(std::int16_t id) { return QtText(resAll::ResText(id)); }

// The locale gives its separator as a string, which may be empty, so that is tested before the
// first UTF-16 unit is taken. A locale without one yields a zero character for DiskFreeText.
char16_t GroupSeparator() {
  const QString separator = QLocale().groupSeparator();
  return separator.isEmpty() ? u'\0' : separator.at(0).unicode();
}

}  // namespace

// Builds the controls, connects them and gives them their designed places, all before any text is
// set: captions come from LoadWindow, hints and the button state from Form_Activate. Places are in
// twips and converted for this window.
frmDefault::frmDefault(core::Session& session, QWidget* parent) : PlacedDialog(session, kPosition, parent) {
  pnlDefault = new QWidget(this);
  btnOk = new QPushButton(pnlDefault);
  btnCancel = new QPushButton(pnlDefault);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one of them.
  for (QPushButton* button : {btnOk, btnCancel}) button->setAutoDefault(false);
  cbxDrive = new QCheckBox(this);
  lblDrive = new QLabel(this);
  lblDrive->setTextFormat(Qt::PlainText);  // an ampersand in a folder name is an ordinary character
  lblDrive->setAutoFillBackground(false);
  drvDrive = new kit::DriveList(this);
  dlbDir = new kit::FolderList(this);
  txtDir = new QLineEdit(this);
  txtDir->setReadOnly(true);
  // The line edit's own context menu is turned off, so a right press arrives as a plain mouse
  // press. The event filter set next takes that press and opens the dialog's pop-up instead.
  txtDir->setContextMenuPolicy(Qt::PreventContextMenu);
  txtDir->installEventFilter(this);

  mnuPopup = new QMenu(QStringLiteral("Menu"), this);
  mnuInDir = mnuPopup->addAction(QString());
  mnuTmp = mnuPopup->addAction(QString());
  NameControls({{pnlDefault, "pnlDefault"},
                {btnOk, "btnOk"},
                {btnCancel, "btnCancel"},
                {cbxDrive, "cbxDrive"},
                {lblDrive, "lblDrive"},
                {drvDrive, "drvDrive"},
                {dlbDir, "dlbDir"},
                {txtDir, "txtDir"},
                {mnuPopup, "mnuPopup"},
                {mnuInDir, "mnuInDir"},
                {mnuTmp, "mnuTmp"}});

  connect(btnOk, &QPushButton::clicked, this, &frmDefault::btnOK_Click);
  connect(btnCancel, &QPushButton::clicked, this, &frmDefault::btnCancel_Click);
  // clicked comes from the user's action and not from setChecked(), so code that sets the switch
  // has to call DirEnabledChange itself and does not enable the set button.
  connect(cbxDrive, &QCheckBox::clicked, this, &frmDefault::cbxDrive_Click);
  connect(drvDrive, &kit::DriveList::DriveChanged, this, &frmDefault::drvDrive_Change);
  connect(drvDrive, &kit::DriveList::EnterPressed, this, [this] { dlbDir->setFocus(); });
  connect(dlbDir, &kit::FolderList::PathChanged, this, &frmDefault::dlbDir_Change);
  connect(dlbDir, &kit::FolderList::RightButtonPressed, this, &frmDefault::PopUp);
  connect(mnuInDir, &QAction::triggered, this, &frmDefault::mnuInDir_Click);
  connect(mnuTmp, &QAction::triggered, this, &frmDefault::mnuTmp_Click);

  PlaceFixedControls();
  PlaceAt(drvDrive, this, 120, 1080, 3135, 315);
  PlaceAt(dlbDir, this, 120, 1440, 3135, 1440, 1440);
  PlaceAt(txtDir, this, 120, 3000, 3135, 375);
  resize(kit::TwipsToPixelsX(5000, this), kit::TwipsToPixelsY(5000, this));
}

// Runs from the constructor and again after each font change, so it must be repeatable without
// undoing what Form_Activate has done to the label.
void frmDefault::PlaceFixedControls() {
  pnlDefault->setGeometry(0, 0, width(), kit::TwipsToPixelsY(kPanelHeight, this));
  PlaceAt(btnOk, this, 120, 120, 1335, 375, 495);
  PlaceAt(btnCancel, this, 1560, 120, 1335, 375, 495);
  PlaceAt(cbxDrive, this, 120, 720, 255, 210, 300);
  // A new label stands at x = 0 and gets 360 twips. Later its x is positive, because Form_Activate
  // has put it beside the switch or at the left edge, and that place is kept.
  lblDrive->move(lblDrive->x() > 0 ? lblDrive->x() : kit::TwipsToPixelsX(360, this), kit::TwipsToPixelsY(720, this));
  lblDrive->adjustSize();
}

// Wipes the caption and the hints and offers both options again, so the caller has to set its
// configuration after this call, not before. When the place cannot be restored it returns before
// changing anything else here.
bool frmDefault::LoadWindow() {
  if (!RestorePlace()) return false;
  SetFontData();
  setWindowTitle(Mv(resMorvane::id::kDefaultCaption));
  btnOk->setText(All(resAll::id::kOkCaption));
  btnCancel->setText(All(resAll::id::kDialogCancelCaption));
  mnuInDir->setText(Mv(resMorvane::id::kDefaultInDirMenu));
  mnuTmp->setText(Mv(resMorvane::id::kDefaultTmpMenu));
  pstr_lblDrive_Caption.clear();
  pstr_cbxDrive_Hint.clear();
  pstr_drvDrive_Hint.clear();
  pstr_dlbDir_Hint.clear();
  pstr_txtDir_Hint.clear();
  pblnYukoMukouOk = true;
  pblnDiskFreeOk = true;
  return true;
}

// The order matters: the font decides the label's size and the two heights below, and Form_Resize
// then reads those heights to stack the controls.
void frmDefault::SetFontData() {
  SetOptionsFont({btnOk, btnCancel, lblDrive, drvDrive, dlbDir, txtDir});
  PlaceFixedControls();
  // The drive list's height is its own, set by its font; the path text keeps its height unless the font needs more.
  drvDrive->resize(drvDrive->width(), std::max(kit::TwipsToPixelsY(315, this), drvDrive->sizeHint().height()));
  txtDir->resize(txtDir->width(), std::max(kit::TwipsToPixelsY(375, this), txtDir->sizeHint().height()));
  Form_Resize();
}

// The hints are copied from the public strings at the time of the call. Form_Activate calls this
// at each showing, which is how hints set just before exec() take effect.
void frmDefault::SetToolTip(bool blnToolTip) {
  if (blnToolTip) {
    btnOk->setToolTip(All(resAll::id::kOkTip));
    btnCancel->setToolTip(All(resAll::id::kDialogCancelTip));
    cbxDrive->setToolTip(QtText(pstr_cbxDrive_Hint));
    drvDrive->setToolTip(QtText(pstr_drvDrive_Hint));
    dlbDir->setToolTip(QtText(pstr_dlbDir_Hint));
    txtDir->setToolTip(QtText(pstr_txtDir_Hint));
    return;
  }
  for (QWidget* control : std::initializer_list<QWidget*>{btnOk, btnCancel, cbxDrive, drvDrive, dlbDir, txtDir}) {
    control->setToolTip(QString());
  }
}

// The lists are refreshed first because DirDispChange reads the folder from one and the drive from
// the other.
void frmDefault::RefreshForm() {
  drvDrive->Refresh();
  dlbDir->Refresh();
  DirDispChange();
}

std::u16string frmDefault::DirName() const { return kit::ShownFolder(*dlbDir); }

// The explicit refresh brings the path text and the label up to date without relying on the lists'
// signals. The set button is not touched here; it is enabled through those signals.
void frmDefault::DirName(const std::u16string& strDirName) {
  kit::ShowFolder(*drvDrive, *dlbDir, strDirName);
  RefreshForm();
}

bool frmDefault::Yuko() const { return cbxDrive->isChecked(); }

void frmDefault::Yuko(bool blnYuko) {
  cbxDrive->setChecked(blnYuko);
  DirEnabledChange();
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. Activating again then would reset pblnOk and disable the set button in the middle of
// the user's work.
void frmDefault::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Form_Activate();
}

void frmDefault::Form_Activate() {
  pblnOk = false;
  SetToolTip(m_session.options.Tip);
  if (pblnYukoMukouOk) {
    cbxDrive->setVisible(true);
    // With the designed sizes the label starts at 120 + 255 + 60 = 435 twips.
    lblDrive->move(cbxDrive->x() + cbxDrive->width() + kit::TwipsToPixelsX(60, this), lblDrive->y());
  } else {
    // Without the switch the folder is always in force.
    cbxDrive->setChecked(true);
    // setChecked() does not emit clicked, so the controls are enabled by hand. The switch now
    // overrides a false the caller wrote with Yuko, and Yuko() reads true afterwards.
    DirEnabledChange();
    cbxDrive->setVisible(false);
    lblDrive->move(kit::TwipsToPixelsX(60, this), lblDrive->y());
  }
  // Filling the dialog before exec() may already have enabled the button through the change
  // handlers. Each showing starts with it disabled, until the user changes something.
  btnOk->setEnabled(false);
}

void frmDefault::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

// Measures the window and the present control heights in twips, lets DefaultLayout compute the
// stacking, and converts the result back to pixels. Called directly after a font change as well,
// when the window's size may be unchanged.
void frmDefault::Form_Resize() {
  pnlDefault->resize(width(), pnlDefault->height());
  DefaultLayoutInput in;
  in.clientWidth = kit::PixelsToTwipsX(width(), this);
  in.clientHeight = kit::PixelsToTwipsY(height(), this);
  in.panelHeight = kit::PixelsToTwipsY(pnlDefault->height(), this);
  in.labelTop = kit::PixelsToTwipsY(lblDrive->y(), this);
  in.labelHeight = kit::PixelsToTwipsY(lblDrive->height(), this);
  in.driveHeight = kit::PixelsToTwipsY(drvDrive->height(), this);
  in.textHeight = kit::PixelsToTwipsY(txtDir->height(), this);
  const std::optional<DefaultLayoutResult> out = DefaultLayout(in);
  // Without a result the lists and the path text stay where they are; the panel has already taken
  // the new width.
  if (!out) return;
  const int left = kit::TwipsToPixelsX(out->left, this);
  const int w = kit::TwipsToPixelsX(out->width, this);
  drvDrive->setGeometry(left, kit::TwipsToPixelsY(out->driveTop, this), w, drvDrive->height());
  drvDrive->Refresh();
  // The layout may leave the list height open, and the folder list then keeps the one it has.
  const int listHeight = out->listHeight ? kit::TwipsToPixelsY(*out->listHeight, this) : dlbDir->height();
  dlbDir->setGeometry(left, kit::TwipsToPixelsY(out->listTop, this), w, listHeight);
  txtDir->setGeometry(left, kit::TwipsToPixelsY(out->textTop, this), w, txtDir->height());
}

void frmDefault::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      // Escape goes through the button, so it takes the same path as a click on it.
      btnCancel->click();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();  // no default button
      return;
    default: QDialog::keyPressEvent(event);
  }
}

void frmDefault::mousePressEvent(QMouseEvent* event) {
  // The window's background opens the pop-up; a press that a control passed on does not, but for the folder list
  // while the switch has disabled it: the pop-up's items do not depend on the switch.
  QWidget* under = childAt(event->position().toPoint());
  // childAt gives the innermost child under the pointer, so a widget inside the folder list has to
  // count as the list too.
  const bool onDisabledList = under && !dlbDir->isEnabled() && (under == dlbDir || dlbDir->isAncestorOf(under));
  if (event->button() == Qt::RightButton && (under == nullptr || onDisabledList)) {
    event->accept();
    PopUp(event->globalPosition().toPoint());
    return;
  }
  QDialog::mousePressEvent(event);
}

bool frmDefault::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtDir && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    PopUp(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // Returning true keeps the press from the line edit; other events go on to it unchanged.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmDefault::PopUp(const QPoint& globalPosition) { mnuPopup->exec(globalPosition); }

// The flag is set before accept() ends exec(), so the caller finds it true on return. Cancelling
// leaves the false that Form_Activate wrote.
void frmDefault::btnOK_Click() {
  pblnOk = true;
  accept();
}

void frmDefault::btnCancel_Click() { reject(); }

void frmDefault::EnableOk() { btnOk->setEnabled(true); }

void frmDefault::cbxDrive_Click() {
  EnableOk();
  DirEnabledChange();
}

// The path text and the label are not refreshed here; dlbDir_Change does that when the folder list
// reports its new path.
void frmDefault::drvDrive_Change() {
  EnableOk();
  kit::FollowDrive(*drvDrive, *dlbDir);
}

void frmDefault::dlbDir_Change() {
  kit::FollowFolder(*drvDrive, *dlbDir);  // the free space shown follows the drive
  EnableOk();
  DirDispChange();
}

// The switch itself and both buttons are left out, so the user can turn the folder on again or
// leave the dialog.
void frmDefault::DirEnabledChange() {
  const bool enabled = cbxDrive->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{lblDrive, drvDrive, dlbDir, txtDir}) {
    control->setEnabled(enabled);
  }
}

// The text box holds a display form of the path. DirName() reads the folder list, so nothing done
// to this text reaches the caller.
void frmDefault::DirDispChange() {
  txtDir->setText(QtText(names::ShortDispPath(core::LongPathGet(dlbDir->Path()))));
  std::u16string caption = pstr_lblDrive_Caption;
  if (pblnDiskFreeOk) {
    const std::optional<std::uint64_t> free = platform::Fs().FreeBytes(drvDrive->Drive());
    // An unknown or zero amount adds nothing, and the label shows the caller's caption alone.
    if (free && *free > 0) caption += names::DiskFreeText(*free, GroupSeparator());
  }
  lblDrive->setText(QtText(caption));
  lblDrive->adjustSize();
}

void frmDefault::mnuInDir_Click() {
  // Nothing to copy when the caller did not hand in the folder pane's folder.
  if (pstr_InDir.empty()) return;
  // The public setter moves both lists and refreshes the text, as when the caller fills the
  // dialog.
  DirName(pstr_InDir);
}

void frmDefault::mnuTmp_Click() { DirName(platform::Fs().TempDir()); }

}  // namespace dialogs
