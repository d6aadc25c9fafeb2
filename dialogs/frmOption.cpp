// SPDX-License-Identifier: GPL-3.0-or-later
// frmOption: controls at their designed places, Options into the controls and back, the Tip change.
#include "frmOption.h"

#include "DialogGeometry.h"
#include "core/Session.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "kit/WindowPosition.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <initializer_list>
#include <vector>

namespace dialogs {

namespace {

const kit::PositionSpec kPosition{u"Option_", false, true, 1000, 1000};

// Where the button of each conversion mode sits.
struct OptionButton {
  int left, top;
};
// Entry i belongs to the ConvMode with index i, because PlaceControls pairs this table with obtExe
// by index; a change in the order of the modes needs the same change here. The values are twips
// inside pnlAuto: the third column ends at 3120 + 1455 = 4575, the width of that frame.
constexpr std::array<OptionButton, core::kConvModeCount> kOptionButtons{{
    {120, 120},
    {1560, 120},
    {3120, 120},
    {120, 480},
    {1560, 480},
    {120, 840},
    {1560, 840},
}};

// The caption or tooltip of the button of mode i: the first id plus i.
std::int16_t ModeId(std::int16_t first, std::size_t i) { return static_cast<std::int16_t>(first + i); }

QString Mv(std::int16_t id) { return QtText(resMorvane::ResText(id)); }
QString All(std::int16_t id) { return QtText(resAll::ResText(id)); }

}  // namespace

frmOption::frmOption(core::Session& session, QWidget* parent) : PlacedDialog(session, kPosition, parent) {
  ckbAuto = new QCheckBox(this);
  pnlAuto = new QFrame(this);
  pnlAuto->setFrameShape(QFrame::Box);
  pnlAuto->setFrameShadow(QFrame::Sunken);
  // The radio buttons are children of the frame, not of the dialog. Qt makes radio buttons with a
  // common parent exclude each other, and hiding the frame hides them too.
  for (std::size_t i = 0; i < obtExe.size(); ++i) {
    obtExe[i] = new QRadioButton(pnlAuto);
    // clicked fires when the user operates a button but not on setChecked, so filling the controls
    // from the options does not enable the set button.
    connect(obtExe[i], &QRadioButton::clicked, this, &frmOption::EnableOk);
  }
  ckbLog = new QCheckBox(this);
  ckbHira = new QCheckBox(this);
  ckbDblExp = new QCheckBox(this);
  ckbResize = new QCheckBox(this);
  ckbTip = new QCheckBox(this);
  btnInit = new QPushButton(this);
  btnCancel = new QPushButton(this);
  btnOk = new QPushButton(this);
  // No default button: Enter must not close the dialog, not even from a focused button.
  for (QPushButton* button : {btnInit, btnCancel, btnOk}) button->setAutoDefault(false);
  NameControls({{ckbAuto, "ckbAuto"},
                {pnlAuto, "pnlAuto"},
                {ckbLog, "ckbLog"},
                {ckbHira, "ckbHira"},
                {ckbDblExp, "ckbDblExp"},
                {ckbResize, "ckbResize"},
                {ckbTip, "ckbTip"},
                {btnInit, "btnInit"},
                {btnCancel, "btnCancel"},
                {btnOk, "btnOk"}});
  for (std::size_t i = 0; i < obtExe.size(); ++i) obtExe[i]->setObjectName(QStringLiteral("obtExe(%1)").arg(i));

  connect(ckbAuto, &QCheckBox::clicked, this, &frmOption::ckbAuto_Click);
  for (QCheckBox* box : {ckbLog, ckbHira, ckbDblExp, ckbResize, ckbTip}) {
    connect(box, &QCheckBox::clicked, this, &frmOption::EnableOk);
  }
  connect(btnOk, &QPushButton::clicked, this, &frmOption::btnOK_Click);
  connect(btnCancel, &QPushButton::clicked, this, &frmOption::btnCancel_Click);
  connect(btnInit, &QPushButton::clicked, this, &frmOption::btnInit_Click);

  // The lowest row starts at 3120 and may grow to 375 twips, so it ends at 3495 at most, inside
  // the height of 3555.
  setFixedSize(kit::TwipsToPixelsX(4785, this), kit::TwipsToPixelsY(3555, this));
  PlaceControls();
}

// Computes every place from the design values and not from the present geometry, so it can run
// again after each font or caption change without the controls drifting.
void frmOption::PlaceControls() {
  // The check boxes stand 240 twips apart: that is all the height a caption may take.
  PlaceAt(ckbAuto, this, 120, 120, 4572, 180, 240);
  PlaceAt(pnlAuto, this, 120, 360, 4575, 1215, 1215);
  for (std::size_t i = 0; i < obtExe.size(); ++i) {
    // The rows of buttons lie 360 twips apart (120, 480, 840), which is why a button may grow from
    // 240 to 360 and no further.
    PlaceAt(obtExe[i], this, kOptionButtons[i].left, kOptionButtons[i].top, 1455, 240, 360);
  }
  PlaceAt(ckbLog, this, 120, 1680, 4575, 180, 240);
  PlaceAt(ckbHira, this, 120, 2040, 4575, 180, 240);
  PlaceAt(ckbDblExp, this, 120, 2280, 4575, 180, 240);
  PlaceAt(ckbResize, this, 120, 2640, 4575, 180, 240);
  PlaceAt(ckbTip, this, 120, 2880, 4575, 180, 240);
  PlaceAt(btnInit, this, 120, 3120, 1455, 375, 375);
  PlaceAt(btnCancel, this, 1680, 3120, 1455, 360, 375);
  PlaceAt(btnOk, this, 3240, 3120, 1455, 360, 375);
}

// Gives up before any text is set when the place cannot be restored. The option values are not
// loaded here but at each showing, in Form_Activate.
bool frmOption::LoadWindow() {
  if (!RestorePlace()) return false;
  SetFontData();
  setWindowTitle(Mv(resMorvane::id::kOptionCaption));
  ckbAuto->setText(Mv(resMorvane::id::kOptionAuto));
  for (std::size_t i = 0; i < obtExe.size(); ++i) obtExe[i]->setText(Mv(ModeId(resMorvane::id::kOptionExeCaption, i)));
  ckbLog->setText(All(resAll::id::kOptionLog));
  ckbHira->setText(Mv(resMorvane::id::kOptionHira));
  ckbDblExp->setText(Mv(resMorvane::id::kOptionDblExp));
  ckbResize->setText(All(resAll::id::kOptionResize));
  ckbTip->setText(All(resAll::id::kOptionTip));
  btnInit->setText(All(resAll::id::kInitCaption));
  btnCancel->setText(All(resAll::id::kDialogCancelCaption));
  btnOk->setText(All(resAll::id::kOkCaption));
  PlaceControls();
  SetToolTip(m_session.options.Tip);
  return true;
}

void frmOption::SetFontData() {
  SetOptionsFont({ckbAuto, ckbLog, ckbResize, ckbTip, ckbHira, ckbDblExp, btnCancel, btnInit, btnOk});
  // The radio buttons are not in the list above; they take the font the dialog has after that
  // call.
  for (QRadioButton* button : obtExe) button->setFont(font());
  // The places stay as designed; only a taller font makes a row grow so that its caption is not cut.
  PlaceControls();
}

// Runs from LoadWindow with the stored option and again from GetOptionData when the user changes
// it, so it must work in both directions: set every text, or clear every one.
void frmOption::SetToolTip(bool blnToolTip) {
  std::vector<QWidget*> all{ckbAuto, ckbHira, ckbDblExp, ckbLog, ckbResize, ckbTip, btnInit, btnCancel, btnOk};
  all.insert(all.end(), obtExe.begin(), obtExe.end());
  if (blnToolTip) {
    ckbAuto->setToolTip(Mv(resMorvane::id::kOptionAutoTip));
    ckbHira->setToolTip(Mv(resMorvane::id::kOptionHiraTip));
    ckbDblExp->setToolTip(Mv(resMorvane::id::kOptionDblExpTip));
    ckbLog->setToolTip(All(resAll::id::kOptionLogTip));
    ckbResize->setToolTip(All(resAll::id::kOptionResizeTip));
    ckbTip->setToolTip(All(resAll::id::kOptionTipTip));
    btnInit->setToolTip(All(resAll::id::kInitTip));
    btnCancel->setToolTip(All(resAll::id::kDialogCancelTip));
    btnOk->setToolTip(All(resAll::id::kOkTip));
    for (std::size_t i = 0; i < obtExe.size(); ++i) obtExe[i]->setToolTip(Mv(ModeId(resMorvane::id::kOptionExeTip, i)));
    return;
  }
  for (QWidget* control : all) control->setToolTip(QString());
}

void frmOption::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show event comes from the window system, for example when a minimized window is
  // restored. Loading the options again then would throw away clicks not yet confirmed.
  if (!event->spontaneous()) Form_Activate();
}

void frmOption::keyPressEvent(QKeyEvent* event) {
  // The base class decides first; a key it swallows never reaches QDialog, whose own handler
  // closes the dialog on Escape.
  if (!SwallowClosingKey(event)) QDialog::keyPressEvent(event);
}

void frmOption::Form_Activate() {
  SetOptionData();
  btnOk->setEnabled(false);
}

// Does not compare with the stored options: the button stays enabled even when the user clicks a
// box back to its old state.
void frmOption::EnableOk() { btnOk->setEnabled(true); }

void frmOption::ckbAuto_Click() {
  EnableOk();
  // Qt has already switched the box when clicked arrives, so this reads the new state.
  AutoVisibleChange();
}

void frmOption::AutoVisibleChange() {
  // Visibility only: the hidden controls keep their states and the set button still reads them.
  const bool visible = ckbAuto->isChecked();
  pnlAuto->setVisible(visible);
  ckbLog->setVisible(visible);
}

void frmOption::SetOptionData() {
  const core::Options& options = m_session.options;
  ckbAuto->setChecked(options.Auto);
  // setChecked emits no clicked, so ckbAuto_Click does not run and the visibility must be brought
  // in line by hand.
  AutoVisibleChange();
  // A stored number that is no conversion mode selects Upper instead. The option itself keeps its
  // number until the set button writes the selected index.
  const core::ConvMode mode = core::ConvModeFromIndex(options.AutoExe).value_or(core::ConvMode::Upper);
  obtExe[static_cast<std::size_t>(mode)]->setChecked(true);
  ckbLog->setChecked(options.AutoLog);
  ckbHira->setChecked(options.Hira);
  ckbDblExp->setChecked(options.DblExp);
  ckbResize->setChecked(options.Resize);
  ckbTip->setChecked(options.Tip);
}

// Changes the controls only: silent run off, the first mode, the other five boxes on.
// session.options stays as it is until the set button, so cancel still undoes this.
void frmOption::InitOptionData() {
  ckbAuto->setChecked(false);
  AutoVisibleChange();
  obtExe[0]->setChecked(true);
  for (QCheckBox* box : {ckbLog, ckbHira, ckbDblExp, ckbResize, ckbTip}) box->setChecked(true);
}

void frmOption::GetOptionData() {
  core::Options& options = m_session.options;
  options.Auto = ckbAuto->isChecked();
  // The index of the checked button is the stored value: with the third button checked, AutoExe
  // becomes 2. If none were checked, the old value would stay.
  for (std::size_t i = 0; i < obtExe.size(); ++i) {
    if (obtExe[i]->isChecked()) {
      options.AutoExe = static_cast<std::int16_t>(i);
      break;
    }
  }
  options.AutoLog = ckbLog->isChecked();
  options.Hira = ckbHira->isChecked();
  options.DblExp = ckbDblExp->isChecked();
  const bool tip = ckbTip->isChecked();
  // The comparison must come before the new value is stored, as the old one is the only sign of a
  // change. Without a change no window is called.
  if (tip != options.Tip) {
    options.Tip = tip;
    // Until SetToolTipWindows has been called the other entries are null, and only this dialog
    // follows the change.
    const std::array<kit::CommonWindow*, 9> order{
        m_tipWindows.frmDefault, m_tipWindows.frmMenuMente, this,
        m_tipWindows.frmMorvane, m_tipWindows.mdiInDir,     m_tipWindows.mdiInFile,
        m_tipWindows.mdiFile,    m_tipWindows.mdiStatus,    m_tipWindows.mdiOutFile};
    for (kit::CommonWindow* window : order) {
      if (window) window->SetToolTip(tip);
    }
  }
  options.Resize = ckbResize->isChecked();
}

void frmOption::btnOK_Click() {
  // The options must be written before accept ends exec(), so that the caller already finds the
  // new values in the session.
  GetOptionData();
  accept();
}

// Nothing was written to the session, and the next showing overwrites whatever the controls hold
// now.
void frmOption::btnCancel_Click() { reject(); }

void frmOption::btnInit_Click() {
  // InitOptionData works through setChecked, which emits no clicked, so the set button has to be
  // enabled here.
  EnableOk();
  InitOptionData();
}

}  // namespace dialogs
