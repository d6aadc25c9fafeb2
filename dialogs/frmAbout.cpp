// SPDX-License-Identifier: GPL-3.0-or-later
// frmAbout: the About box.
#include "dialogs/frmAbout.h"

#include "core/Session.h"
#include "core/Version.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "core/res/resOwn.h"
#include "kit/DialogFrame.h"
#include "kit/OptionsFont.h"
#include "kit/ProgramIcon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dialogs {

namespace {

// Builds the About box and fills it with its texts. The constructor creates the controls at fixed
// places in twips and sets the version, credit and licence lines. LoadWindow then has to run
// before the box is complete: it restores the place, applies the Options font and looks up the
// remaining texts in the two message tables. UnloadWindow saves the place under the same
// Position() that LoadWindow used, and the OK button ends the dialog with accept().
const QString kVersion = QStringLiteral("Ver.") + QString::fromUtf16(core::kVersion);
// The line below the designed rows: the licence of the program and the Qt it runs on (linked in statically on
// Windows, whose licence the zip carries).
QString LicenceLine() {
  // Both values go in through one arg() call, which replaces %1 and %2 in a single pass, so a "%2"
  // inside the licence text would not be taken for a placeholder. qVersion() reports the Qt in use
  // at run time.
  return QString::fromStdU16String(resOwn::ResText(resOwn::Id::AboutLicence))
      .arg(QString::fromUtf16(core::kLicence), QString::fromLatin1(qVersion()));
}

QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

QLabel* MakeLabel(QWidget* parent, const char* name, const QColor& colour) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);  // an "&" shows as itself
  label->setAlignment(Qt::AlignCenter);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

QLineEdit* MakeContactLine(QWidget* parent, const char* name) {
  auto* line = new QLineEdit(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setReadOnly(true);  // the text can be selected and copied, not changed
  line->setAlignment(Qt::AlignCenter);
  QPalette palette = line->palette();
  // Paints the field in the button colour, which the dialog also takes as its window colour, so
  // the line blends in like a label.
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  line->setPalette(palette);
  return line;
}

}  // namespace

frmAbout::frmAbout(core::Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session) {
  setObjectName(QStringLiteral("frmAbout"));
  setModal(true);
  kit::KeepWithoutWindowButtons(this);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);

  // Uses the designed size as it is: unlike PlaceAt in DialogGeometry.h, it does not let a control
  // grow for a taller font.
  auto place = [this](QWidget* control, double left, double top, double width, double height) {
    control->setGeometry(kit::TwipsToPixelsX(left, this), kit::TwipsToPixelsY(top, this),
                         kit::TwipsToPixelsX(width, this), kit::TwipsToPixelsY(height, this));
  };

  imgAbout = new QLabel(this);
  imgAbout->setObjectName(QStringLiteral("imgAbout"));
  imgAbout->setScaledContents(true);
  // The icon's area overlaps the name and version labels, so it lets mouse events through instead
  // of taking them.
  imgAbout->setAttribute(Qt::WA_TransparentForMouseEvents);
  imgAbout->setPixmap(kit::ProgramPixmap(64));
  place(imgAbout, 120, 0, 480, 480);

  lblAboutProgName = MakeLabel(this, "lblAboutProgName", QColor(0, 0, 255));
  place(lblAboutProgName, 120, 120, 4455, 255);
  lblAboutVersion = MakeLabel(this, "lblAboutVersion", QColor(255, 0, 255));
  lblAboutVersion->setText(kVersion);
  place(lblAboutVersion, 120, 360, 4455, 255);
  lblAboutTitle = MakeLabel(this, "lblAboutTitle", QColor(128, 64, 64));
  place(lblAboutTitle, 120, 600, 4455, 255);
  lblAboutName = MakeLabel(this, "lblAboutName", QColor(255, 255, 0));
  lblAboutName->setText(QString::fromStdU16String(resOwn::ResText(resOwn::Id::AboutCredit)));
  place(lblAboutName, 2040, 840, 2535, 255);

  txtTorvelMail = MakeContactLine(this, "txtTorvelMail");
  place(txtTorvelMail, 120, 1080, 4455, 285);
  txtMail = MakeContactLine(this, "txtMail");
  place(txtMail, 120, 1440, 4455, 285);
  txtHttp = MakeContactLine(this, "txtHttp");
  place(txtHttp, 120, 1800, 4455, 285);

  btnOK = new QPushButton(QStringLiteral("Ok"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  place(btnOK, 120, 2160, 4455, 375);
  connect(btnOK, &QPushButton::clicked, this, &frmAbout::btnOK_Click);

  // One row more than the designed box, which grows by that row only.
  lblAboutLicence = MakeLabel(this, "lblAboutLicence", palette.color(QPalette::WindowText));
  lblAboutLicence->setText(LicenceLine());
  // The button ends at 2160 + 375 = 2535, so this row starts 45 twips below it.
  place(lblAboutLicence, 120, 2580, 4455, kLicenceRowHeight);

  // The licence row ends at 2580 plus its height, which leaves 45 twips free below it; the width
  // is 120 + 4455 + 120 = 4695. A change to the row's top has to be carried into the 2625.
  setFixedSize(kit::TwipsToPixelsX(4695, this), kit::TwipsToPixelsY(2625 + kLicenceRowHeight, this));
}

kit::PositionSpec frmAbout::Position() {
  kit::PositionSpec place;
  place.prefix = u"About_";
  place.bounds = true;
  place.defLeft = 1000;
  place.defTop = 1000;
  return place;
}

bool frmAbout::LoadWindow() {
  // On failure nothing else is set: font, title and table texts stay as the constructor left them,
  // and the caller learns of it from the false.
  if (!kit::RestorePosition(*this, m_session, Position())) return false;
  SetFontData();
  setWindowTitle(Text(resMorvane::ResText(resMorvane::id::kAboutCaption)));
  lblAboutTitle->setText(Text(resMorvane::ResText(resMorvane::id::kAboutTitle)));
  lblAboutProgName->setText(Text(resMorvane::ResText(resMorvane::id::kProgramCaption)));
  txtTorvelMail->setText(Text(resAll::ResText(resAll::id::kAboutContact1)));
  txtMail->setText(Text(resAll::ResText(resAll::id::kAboutContact2)));
  txtHttp->setText(Text(resAll::ResText(resAll::id::kAboutContact3)));
  return true;
}

void frmAbout::UnloadWindow() { kit::SavePosition(*this, m_session, Position()); }

void frmAbout::SetFontData() {
  const QFont font = kit::OptionsFont(m_session.options);
  // Lists the dialog and the controls that show text; a new one has to be added here to be given
  // the Options font directly. imgAbout is left out because it shows only a pixmap.
  for (QWidget* control :
       std::initializer_list<QWidget*>{this, btnOK, lblAboutTitle, lblAboutName, lblAboutVersion, lblAboutProgName,
                                       txtTorvelMail, txtMail, txtHttp, lblAboutLicence}) {
    control->setFont(font);
  }
}

void frmAbout::btnOK_Click() { accept(); }

}  // namespace dialogs
