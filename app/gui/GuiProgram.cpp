// SPDX-License-Identifier: GPL-3.0-or-later
// The windowed program from start to exit: the silent run that renames the command-line files without a window,
// or the main window and its event loop.
#include "app/gui/GuiProgram.h"

#include "core/Session.h"
#include "core/res/Language.h"
#include "kit/QtUserInterface.h"
#include "platform/Locale.h"
#include "platform/Process.h"
#include "platform/SettingsBackend.h"
#include "ui/frmMorvane.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <string>

namespace gui {

int RunProgram(int argc, char** argv, const ExitHook& atExit) {
  // The command line holds file paths only: none of it is handed to Qt, so a file named like a Qt option
  // ("-style") stays a file.
  const std::u16string argumentText = platform::ArgumentText(argc, argv);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  // Also the title of the message boxes; no display name, which Qt would append to every caption.
  QApplication::setApplicationName(QStringLiteral("Morvane2"));
  // Lets the desktop match the window to its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("morvane2"));
  // The language of the user's locale for every text; Qt's own buttons (はい, いいえ, キャンセル) follow it where
  // its translation is installed. Qt's own language is English: nothing to load for that.
  const core::Language language = core::ChooseLanguage(platform::UserLocaleName()).texts;
  core::SetTextLanguage(language);
  QTranslator qtTexts;
  if (language == core::Language::Japanese &&
      qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  kit::QtUserInterface userInterface;
  const std::unique_ptr<platform::SettingsBackend> settings = platform::OpenUserSettings();
  core::Session session(userInterface, *settings);
  session.argumentText = argumentText;

  ui::frmMorvane window(session);
  window.EnableHandOver();
  switch (window.MDIForm_Load()) {
    case ui::frmMorvane::LoadResult::EndProgram:
      // A silent run's log may be on the clipboard: leaving QApplication hands it to the clipboard manager.
      return 0;
    case ui::frmMorvane::LoadResult::Failed: return 1;
    case ui::frmMorvane::LoadResult::Windowed: break;
  }
  window.show();
  if (window.ProgramEnded()) return 1;
  const int status = app.exec();
  if (atExit) atExit(session);
  return status;
}

}  // namespace gui
