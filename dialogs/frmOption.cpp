// frmOption: controls at their designed places, Options into the controls and back, the Tip change.
#include "frmOption.h"

#include "DialogGeometry.h"
#include "core/Session.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "kit/OptionsFont.h"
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

struct OptionButton {
  int left, top;
  std::int16_t caption, tip;  // resMorvane
};
constexpr std::array<OptionButton, 7> kOptionButtons{{
    {120, 120, 8050, 8060},
    {1560, 120, 8051, 8061},
    {3120, 120, 8052, 8062},
    {120, 480, 8053, 8063},
    {1560, 480, 8054, 8064},
    {120, 840, 8055, 8065},
    {1560, 840, 8056, 8066},
}};

QString Mv(std::int16_t id) { return QtText(resMorvane::ResText(id)); }
QString All(std::int16_t id) { return QtText(resAll::ResText(id)); }

}  // namespace

frmOption::frmOption(core::Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session) {
  ckbAuto = new QCheckBox(this);
  pnlAuto = new QFrame(this);
  pnlAuto->setFrameShape(QFrame::Box);
  pnlAuto->setFrameShadow(QFrame::Sunken);
  for (std::size_t i = 0; i < obtExe.size(); ++i) {
    obtExe[i] = new QRadioButton(pnlAuto);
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
  NameControls({{ckbAuto, "ckbAuto"}, {pnlAuto, "pnlAuto"}, {ckbLog, "ckbLog"}, {ckbHira, "ckbHira"},
                {ckbDblExp, "ckbDblExp"}, {ckbResize, "ckbResize"}, {ckbTip, "ckbTip"}, {btnInit, "btnInit"},
                {btnCancel, "btnCancel"}, {btnOk, "btnOk"}});
  for (std::size_t i = 0; i < obtExe.size(); ++i) obtExe[i]->setObjectName(QStringLiteral("obtExe(%1)").arg(i));

  connect(ckbAuto, &QCheckBox::clicked, this, &frmOption::ckbAuto_Click);
  for (QCheckBox* box : {ckbLog, ckbHira, ckbDblExp, ckbResize, ckbTip}) {
    connect(box, &QCheckBox::clicked, this, &frmOption::EnableOk);
  }
  connect(btnOk, &QPushButton::clicked, this, &frmOption::btnOK_Click);
  connect(btnCancel, &QPushButton::clicked, this, &frmOption::btnCancel_Click);
  connect(btnInit, &QPushButton::clicked, this, &frmOption::btnInit_Click);

  setFixedSize(kit::TwipsToPixelsX(4785, this), kit::TwipsToPixelsY(3555, this));
  PlaceControls();
}

void frmOption::PlaceControls() {
  // The check boxes stand 240 twips apart: that is all the height a caption may take.
  PlaceAt(ckbAuto, this, 120, 120, 4572, 180, 240);
  PlaceAt(pnlAuto, this, 120, 360, 4575, 1215, 1215);
  for (std::size_t i = 0; i < obtExe.size(); ++i) {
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

bool frmOption::LoadWindow() {
  try {
    if (!kit::RestorePosition(*this, m_session, kPosition)) return false;
    SetFontData();
    setWindowTitle(Mv(8000));
    ckbAuto->setText(Mv(8038));
    for (std::size_t i = 0; i < obtExe.size(); ++i) obtExe[i]->setText(Mv(kOptionButtons[i].caption));
    ckbLog->setText(All(8060));
    ckbHira->setText(Mv(8039));
    ckbDblExp->setText(Mv(8040));
    ckbResize->setText(All(8056));
    ckbTip->setText(All(8058));
    btnInit->setText(All(8042));
    btnCancel->setText(All(8043));
    btnOk->setText(All(8044));
    PlaceControls();
    SetToolTip(m_session.options.Tip);
    return true;
  } catch (...) {
    return false;
  }
}

void frmOption::UnloadWindow() {
  try {
    kit::SavePosition(*this, m_session, kPosition);
  } catch (...) {
  }
}

void frmOption::SetFontData() {
  const QFont font = kit::OptionsFont(m_session.options);
  setFont(font);
  for (QWidget* control : std::initializer_list<QWidget*>{ckbAuto, ckbLog, ckbResize, ckbTip, ckbHira, ckbDblExp,
                                                          btnCancel, btnInit, btnOk}) {
    control->setFont(font);
  }
  for (QRadioButton* button : obtExe) button->setFont(font);
  // The places stay as designed; only a taller font makes a row grow so that its caption is not cut.
  PlaceControls();
}

void frmOption::SetToolTip(bool blnToolTip) {
  std::vector<QWidget*> all{ckbAuto, ckbHira, ckbDblExp, ckbLog, ckbResize, ckbTip, btnInit, btnCancel, btnOk};
  all.insert(all.end(), obtExe.begin(), obtExe.end());
  try {
    if (blnToolTip) {
      ckbAuto->setToolTip(Mv(8041));
      ckbHira->setToolTip(Mv(8042));
      ckbDblExp->setToolTip(Mv(8043));
      ckbLog->setToolTip(All(8061));
      ckbResize->setToolTip(All(8057));
      ckbTip->setToolTip(All(8059));
      btnInit->setToolTip(All(8045));
      btnCancel->setToolTip(All(8046));
      btnOk->setToolTip(All(8047));
      for (std::size_t i = 0; i < obtExe.size(); ++i) obtExe[i]->setToolTip(Mv(kOptionButtons[i].tip));
      return;
    }
  } catch (...) {
  }
  for (QWidget* control : all) control->setToolTip(QString());
}

void frmOption::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Form_Activate();
}

void frmOption::keyPressEvent(QKeyEvent* event) {
  if (!SwallowClosingKey(event)) QDialog::keyPressEvent(event);
}

void frmOption::Form_Activate() {
  try {
    SetOptionData();
  } catch (...) {
  }
  btnOk->setEnabled(false);
}

void frmOption::EnableOk() { btnOk->setEnabled(true); }

void frmOption::ckbAuto_Click() {
  EnableOk();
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
  AutoVisibleChange();
  const int mode = options.AutoExe >= 0 && options.AutoExe <= 6 ? options.AutoExe : 0;
  obtExe[static_cast<std::size_t>(mode)]->setChecked(true);
  ckbLog->setChecked(options.AutoLog);
  ckbHira->setChecked(options.Hira);
  ckbDblExp->setChecked(options.DblExp);
  ckbResize->setChecked(options.Resize);
  ckbTip->setChecked(options.Tip);
}

void frmOption::InitOptionData() {
  ckbAuto->setChecked(false);
  AutoVisibleChange();
  obtExe[0]->setChecked(true);
  for (QCheckBox* box : {ckbLog, ckbHira, ckbDblExp, ckbResize, ckbTip}) box->setChecked(true);
}

void frmOption::GetOptionData() {
  core::Options& options = m_session.options;
  options.Auto = ckbAuto->isChecked();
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
  if (tip != options.Tip) {
    options.Tip = tip;
    const std::array<kit::CommonWindow*, 9> order{m_tipWindows.frmDefault, m_tipWindows.frmMenuMente, this,
                                                 m_tipWindows.frmMorvane, m_tipWindows.mdiInDir,
                                                 m_tipWindows.mdiInFile,  m_tipWindows.mdiFile,
                                                 m_tipWindows.mdiStatus,  m_tipWindows.mdiOutFile};
    for (kit::CommonWindow* window : order) {
      if (window) window->SetToolTip(tip);
    }
  }
  options.Resize = ckbResize->isChecked();
}

void frmOption::btnOK_Click() {
  try {
    GetOptionData();
  } catch (...) {
  }
  accept();
}

void frmOption::btnCancel_Click() { reject(); }

void frmOption::btnInit_Click() {
  EnableOk();
  try {
    InitOptionData();
  } catch (...) {
  }
}

}  // namespace dialogs
