// morvane2: the windowed program, and the silent run that renames the command-line files without a window.
#include "core/Session.h"
#include "platform/Process.h"
#include "platform/SettingsBackend.h"
#include "ui/QtUserInterface.h"
#include "ui/frmMorvane.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
  // The command line holds file paths only: none of it is handed to Qt, so a file named like a Qt option
  // ("-style") stays a file.
  const std::u16string argumentText = platform::ArgumentText(argc, argv);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  // Also the title of the message boxes; no display name, which Qt would append to every caption.
  QApplication::setApplicationName(QStringLiteral("Morvane2"));
  // Lets the desktop match the window to its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("morvane2"));

  ui::QtUserInterface userInterface;
  const std::unique_ptr<platform::SettingsBackend> settings = platform::OpenUserSettings();
  core::Session session(userInterface, *settings);
  session.argumentText = argumentText;

  ui::frmMorvane window(session);
  switch (window.MDIForm_Load()) {
    case ui::frmMorvane::LoadResult::EndProgram:
      // A silent run's log may be on the clipboard: leaving QApplication hands it to the clipboard manager.
      return 0;
    case ui::frmMorvane::LoadResult::Failed:
      return 1;
    case ui::frmMorvane::LoadResult::Windowed:
      break;
  }
  window.show();
  if (window.ProgramEnded()) return 1;
  return app.exec();
}
