// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's side of morvane2-cli: the replay at every start, --recover, --undo and --history.
#include "app/cli/CliJournal.h"

#include "core/ConvMode.h"
#include "core/journal/JournalRecovery.h"
#include "core/journal/JournalUndo.h"
#include "core/res/resMorvane.h"
#include "names/VisibleText.h"
#include "platform/Console.h"
#include "platform/JournalFile.h"
#include "platform/SysError.h"

#include <cstdio>
#include <string>

namespace cli {

namespace {

void Err(const std::u16string& line) {
  std::fflush(stdout);
  platform::WriteErr(u"morvane2-cli: " + line + u"\n");
}

std::u16string Number(std::size_t value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// The English name the option --mode takes, and the button's caption.
std::u16string ModeName(std::int16_t mode) {
  static const char16_t* const kNames[] = {u"upper", u"upper-unless-lfn", u"lower",  u"sfn",
                                           u"8+3",   u"zenkaku",          u"hankaku"};
  switch (mode) {
    case static_cast<std::int16_t>(core::ConvMode::SjisRepair): return u"sjis (文字コード修復（Shift_JIS→UTF-8）)";
    case static_cast<std::int16_t>(core::ConvMode::EucJpRepair): return u"eucjp (文字コード修復（EUC-JP→UTF-8）)";
    case static_cast<std::int16_t>(core::ConvMode::MojibakeRepair): return u"mojibake (文字化け修復)";
    case static_cast<std::int16_t>(core::ConvMode::Nfc): return u"nfc (NFC正規化)";
    default: break;
  }
  if (mode < 0 || mode >= static_cast<std::int16_t>(std::size(kNames))) return u"mode " + Number(mode);
  return std::u16string(kNames[mode]) + u" (" + resMorvane::ResText(static_cast<std::int16_t>(10 + mode)) + u")";
}

std::u16string RefusalText(const std::u16string& why) {
  return u"the journals are not read, nothing replayed or undone: " + names::VisibleText(why) +
         u" (the folder must be yours alone)";
}

}  // namespace

ExitCode RecoverAtStart() {
  const core::RecoveryReport report = core::RecoverJournals();
  if (!report.refused.empty()) Err(RefusalText(report.refused));
  for (const std::u16string& why : report.skipped) Err(u"journal left alone: " + names::VisibleText(why));
  for (const core::RecoveryItem& item : report.items) Err(core::RecoveryText(item));
  for (const std::u16string& path : report.unreadable) {
    Err(u"cannot replay the journal " + names::VisibleText(path) + u"; left as it is");
  }
  return report.Clean() ? ExitCode::AllRenamed : ExitCode::SomeNotRenamed;
}

ExitCode UndoLastRun() {
  const core::UndoReport report = core::UndoLastRun();
  if (!report.refused.empty()) {
    Err(RefusalText(report.refused));
    return ExitCode::SomeNotRenamed;
  }
  if (!report.found) {
    Err(u"no run to undo");
    return ExitCode::SomeNotRenamed;
  }
  if (report.busy) {
    Err(u"the run to undo is in use by another copy of the program; nothing undone");
    return ExitCode::SomeNotRenamed;
  }
  if (report.error != 0) {
    Err(u"cannot write to the journal " + names::VisibleText(report.run.path) + u": " +
        platform::ErrorText(report.error) + u"; nothing undone");
    return ExitCode::SomeNotRenamed;
  }
  // Every file goes back even when the reader of the output has gone; the status says the output was cut.
  bool written = true;
  for (const core::UndoItem& item : report.items) {
    if (item.kind == core::UndoItem::Kind::PutBack) {
      std::fflush(stdout);
      written = platform::WriteOut(core::UndoText(item) + u"\n") && written;
    } else {
      Err(core::UndoText(item));
    }
  }
  if (report.markError != 0) {
    Err(u"the journal " + names::VisibleText(report.run.path) + u" could not be marked undone (" +
        platform::ErrorText(report.markError) + u"); the next start checks it again");
  }
  return report.Clean() && written ? ExitCode::AllRenamed : ExitCode::SomeNotRenamed;
}

ExitCode ShowHistory() {
  if (const std::u16string refused = core::JournalFolderRefusal(); !refused.empty()) {
    Err(RefusalText(refused));
    return ExitCode::SomeNotRenamed;
  }
  std::u16string text;
  for (const core::RunSummary& run : core::RunHistory()) {
    text += run.started + u"\t" + ModeName(run.mode) + u"\t" + Number(run.renamed) + u" renamed\t" +
            (!run.finished ? u"unfinished"
             : run.undone  ? u"undone"
                           : u"not undone") +
            u"\n";
  }
  std::fflush(stdout);
  return platform::WriteOut(text) ? ExitCode::AllRenamed : ExitCode::SomeNotRenamed;
}

}  // namespace cli
