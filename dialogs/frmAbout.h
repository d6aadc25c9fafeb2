// SPDX-License-Identifier: GPL-3.0-or-later
// frmAbout: the About box with the program's name, version, title, contact lines, licence and Qt.
#pragma once

#include "kit/CommonWindow.h"
#include "kit/WindowPosition.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class Session;
}

namespace dialogs {

// Loaded hidden at start-up, shown modal with exec() by the About command, hidden again by its button (Enter
// and Escape press it), unloaded at shutdown keeping its place. A failed load is reported by nobody.
class frmAbout : public QDialog, public kit::CommonWindow {
  Q_OBJECT
public:
  frmAbout(core::Session& session, QWidget* parent = nullptr);

  static kit::PositionSpec Position();

  bool LoadWindow() override;    // About_Left, About_Top, the font and the texts
  void UnloadWindow() override;  // About_Left, About_Top
  void SetFontData() override;   // no layout follows: the controls keep their designed places

  QLabel* imgAbout;
  QLabel* lblAboutProgName;
  QLabel* lblAboutVersion;
  QLabel* lblAboutTitle;
  QLabel* lblAboutName;
  QLineEdit* txtTorvelMail;
  QLineEdit* txtMail;
  QLineEdit* txtHttp;
  QPushButton* btnOK;
  QLabel* lblAboutLicence;  // the licence and Qt, one row below the designed ones

  static constexpr int kLicenceRowHeight = 255;  // twips, as the labels above

private:
  void btnOK_Click();

  core::Session& m_session;
};

}  // namespace dialogs
