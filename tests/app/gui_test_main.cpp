// SPDX-License-Identifier: GPL-3.0-or-later
// morvane2 as the window tests run it: the same program, which at exit also writes its two lists to the file
// that MORVANE2_TEST_DUMP names, so that a script driving the real window can read them from outside.
#include "app/gui/GuiProgram.h"
#include "core/Session.h"
#include "platform/Text.h"

#include <QFile>
#include <QString>

#include <string>

namespace {

// "[targets]" and "[renamed]", each followed by its entries, one per line, in the bytes of the file names; then
// "[log]" and the run log's lines in UTF-8.
void DumpLists(const core::Session& session) {
  const QString path = qEnvironmentVariable("MORVANE2_TEST_DUMP");
  if (path.isEmpty()) return;
  std::string text = "[targets]\n";
  for (int i = 0; i < session.targets.Count(); ++i) text += platform::NativeFromText(session.targets.Entry(i)) + "\n";
  text += "[renamed]\n";
  for (int i = 0; i < session.renamed.Count(); ++i) text += platform::NativeFromText(session.renamed.Entry(i)) + "\n";
  text += "[log]\n";
  for (int i = 0; i < session.log.Count(); ++i) text += platform::Utf8FromText(session.log.Line(i)) + "\n";
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.data(), qint64(text.size()));
}

}  // namespace

int main(int argc, char** argv) { return gui::RunProgram(argc, argv, DumpLists); }
