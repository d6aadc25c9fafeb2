// SPDX-License-Identifier: GPL-3.0-or-later
// e2e_clipboard_probe: puts the given text on the clipboard and ends, as morvane2's silent run does; when the
// text can be read back afterwards, the desktop's clipboard manager is in place and took it over.
//
// Usage: e2e_clipboard_probe TEXT
#include <QApplication>
#include <QClipboard>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: e2e_clipboard_probe TEXT\n");
    return 2;
  }
  QApplication::clipboard()->setText(args[1]);
  // Leaving QApplication hands the text to the clipboard manager, if there is one.
  return 0;
}
