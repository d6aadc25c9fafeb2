// morvane2: the windowed program, and the silent run that renames the command-line files without a window.
#include "core/Session.h"
#include "platform/Process.h"
#include "platform/SettingsBackend.h"
#include "platform/Text.h"
#include "kit/QtUserInterface.h"
#include "ui/frmMorvane.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <string>

namespace {

// "[targets]" and "[renamed]", each followed by its entries, one per line, in the bytes of the file names.
void DumpLists(const core::Session& session, const QString& path) {
  std::string text = "[targets]\n";
  for (int i = 0; i < session.targets.Count(); ++i) text += platform::NativeFromText(session.targets.Entry(i)) + "\n";
  text += "[renamed]\n";
  for (int i = 0; i < session.renamed.Count(); ++i) text += platform::NativeFromText(session.renamed.Entry(i)) + "\n";
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.data(), qint64(text.size()));
}

}  // namespace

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
  // The program speaks Japanese: Qt's own buttons (はい, いいえ, キャンセル) too, where the translation is installed.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  kit::QtUserInterface userInterface;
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
  const int status = app.exec();
  // For the real-window test only: the lists as they stand at the end, read from outside the program.
  if (const QString dump = qEnvironmentVariable("MORVANE2_TEST_DUMP"); !dump.isEmpty()) DumpLists(session, dump);
  return status;
}
