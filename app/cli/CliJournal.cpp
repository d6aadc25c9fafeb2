// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's side of morvane2-cli: the replay at every start, --recover, --undo and --history.
#include "app/cli/CliJournal.h"

#include "app/cli/CliTexts.h"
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

// Turns the core's reports on replay, undo and history into console lines and an exit code.
// RecoverAtStart, UndoLastRun and ShowHistory each ask the core first and then print from what it
// returned; the helpers before them choose the text for one item, and paths go through
// names::VisibleText on the way. Standard output is flushed before a line goes to either stream,
// so that text still held by stdio comes out ahead of it. Nothing is kept between calls here.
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
  // Indexed by the mode's number, so the order must stay that of kModeNames in CliOptions.cpp, and
  // the spelling too if a name read in the history is to work with --mode.
  static const char16_t* const kNames[] = {u"upper", u"upper-unless-lfn", u"lower",  u"sfn",
                                           u"8+3",   u"zenkaku",          u"hankaku"};
  switch (mode) {
    case static_cast<std::int16_t>(core::ConvMode::SjisRepair): return u"sjis (文字コード修復（Shift_JIS→UTF-8）)";
    case static_cast<std::int16_t>(core::ConvMode::EucJpRepair): return u"eucjp (文字コード修復（EUC-JP→UTF-8）)";
    case static_cast<std::int16_t>(core::ConvMode::MojibakeRepair): return u"mojibake (文字化け修復)";
    case static_cast<std::int16_t>(core::ConvMode::Nfc): return u"nfc (NFC正規化)";
    default: break;
  }
  // Guards the index into kNames: with seven names, 0 to 6 pass, and a higher number that is no
  // repair is shown as a number.
  if (mode < 0 || mode >= static_cast<std::int16_t>(std::size(kNames))) return u"mode " + Number(mode);
  // The captions lie in the resources from 10 on in mode order: mode 5 gives "zenkaku" and text
  // 15.
  return std::u16string(kNames[mode]) + u" (" + resMorvane::ResText(static_cast<std::int16_t>(10 + mode)) + u")";
}

std::u16string RefusalText(const std::u16string& why) {
  return Text(CliText::JournalsRefused, names::VisibleText(why));
}

// What the replay did with one file, for standard error.
std::u16string RecoveryLine(const core::RecoveryItem& item) {
  const std::u16string made = names::VisibleText(item.made);
  const std::u16string old = names::VisibleText(item.oldPath);
  const std::u16string error = platform::ErrorText(item.error);
  // BothNames and NameTaken are the two kinds that show the error; CannotTell names the old path
  // first, the other way round from the rest.
  switch (item.kind) {
    case core::RecoveryItem::Kind::Restored: return Text(CliText::RecoveryPutBack, made, old);
    case core::RecoveryItem::Kind::Removed: return Text(CliText::RecoveryEmptyRemoved, made);
    case core::RecoveryItem::Kind::ExtraName: return Text(CliText::RecoverySecondRemoved, made, old);
    case core::RecoveryItem::Kind::BothNames: return Text(CliText::RecoverySecondStays, made, old, error);
    case core::RecoveryItem::Kind::NameTaken: return Text(CliText::RecoveryLeftUnder, made, old, error);
    case core::RecoveryItem::Kind::CannotTell: return Text(CliText::RecoveryNoTrace, old, made);
  }
  return {};
}

// What the undo did with one file.
std::u16string UndoLine(const core::UndoItem& item) {
  const std::u16string now = names::VisibleText(item.newPath);
  const std::u16string old = names::VisibleText(item.oldPath);
  switch (item.kind) {
    case core::UndoItem::Kind::PutBack: return Text(CliText::UndoPutBack, now, old);
    case core::UndoItem::Kind::NotThere: return Text(CliText::UndoNotThere, now);
    case core::UndoItem::Kind::NameTaken: return Text(CliText::UndoNameTaken, now, old);
    case core::UndoItem::Kind::Failed: return Text(CliText::UndoFailed, now, old, platform::ErrorText(item.error));
    case core::UndoItem::Kind::Unknown: return Text(CliText::UndoUnknown, old, now);
  }
  return {};
}

}  // namespace

// A refusal does not end the call: the loops still print whatever else the report holds. CliMain
// uses the returned code for --recover alone; the other actions go on whatever it says.
ExitCode RecoverAtStart() {
  const core::RecoveryReport report = core::RecoverJournals();
  if (!report.refused.empty()) Err(RefusalText(report.refused));
  for (const std::u16string& why : report.skipped) Err(Text(CliText::JournalLeftAlone, names::VisibleText(why)));
  for (const core::RecoveryItem& item : report.items) Err(RecoveryLine(item));
  for (const std::u16string& path : report.unreadable) Err(Text(CliText::JournalNotReplayed, names::VisibleText(path)));
  return report.Clean() ? ExitCode::AllRenamed : ExitCode::SomeNotRenamed;
}

ExitCode UndoLastRun() {
  const core::UndoReport report = core::UndoLastRun();
  if (!report.refused.empty()) {
    Err(RefusalText(report.refused));
    return ExitCode::SomeNotRenamed;
  }
  if (!report.found) {
    Err(Text(CliText::NoRunToUndo));
    return ExitCode::SomeNotRenamed;
  }
  if (report.busy) {
    Err(Text(CliText::UndoBusy));
    return ExitCode::SomeNotRenamed;
  }
  // An error of the run as a whole ends here without a line per file, unlike markError below,
  // which is told after the files.
  if (report.error != 0) {
    Err(Text(CliText::UndoCannotWrite, names::VisibleText(report.run.path), platform::ErrorText(report.error)));
    return ExitCode::SomeNotRenamed;
  }
  // Every file goes back even when the reader of the output has gone; the status says the output was cut.
  bool written = true;
  for (const core::UndoItem& item : report.items) {
    if (item.kind == core::UndoItem::Kind::PutBack) {
      std::fflush(stdout);
      // The write stands left of && so that it is still tried after an earlier one has failed; the
      // other way round, the first failure would silence the remaining lines.
      written = platform::WriteOut(UndoLine(item) + u"\n") && written;
    } else {
      Err(UndoLine(item));
    }
  }
  if (report.markError != 0) {
    Err(Text(CliText::UndoNotMarked, names::VisibleText(report.run.path), platform::ErrorText(report.markError)));
  }
  // Reads as (Clean() && written): a cut output alone is enough for SomeNotRenamed.
  return report.Clean() && written ? ExitCode::AllRenamed : ExitCode::SomeNotRenamed;
}

ExitCode ShowHistory() {
  // A refused folder must end in an error, since an empty list would read as no runs kept.
  if (const std::u16string refused = core::JournalFolderRefusal(); !refused.empty()) {
    Err(RefusalText(refused));
    return ExitCode::SomeNotRenamed;
  }
  std::u16string text;
  for (const core::RunSummary& run : core::RunHistory()) {
    // Four fields parted by tabs. "unfinished" is tested first, so a run that never finished shows
    // it whatever its undone flag says.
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
