// What the replay and the undo did, in the run log's own lines, for the window and the silent run.
#include "core/JournalRunLog.h"

#include "core/Reasons.h"
#include "core/RenamedRefresh.h"
#include "core/RunLog.h"
#include "core/RunTally.h"
#include "core/Session.h"
#include "core/res/resAll.h"
#include "core/res/resMorvane.h"
#include "core/res/resOwn.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/JournalFile.h"

#include <string>

namespace core {

namespace {

void LogFile(RunLog& log, const std::u16string& path) {
  log.ListInAdd(u"[ " + names::VisibleText(names::ShortDispPath(path)) + u" ]");
}

// Adds four lines: the path the file had before the move, a message, its new name, a closing
// message. Only the last part of `to` is shown, so a move from /a/x.tmp to /a/X.TXT logs the full
// first path and then just X.TXT.
void LogMoved(RunLog& log, const std::u16string& from, const std::u16string& to) {
  LogFile(log, from);
  log.ListInAdd(resMorvane::ResText(20003));
  log.ListInAdd(u"　[ " + names::VisibleText(names::FileNamePart(to)) + u" ]");
  log.ListInAdd(resMorvane::ResText(20004));
}

// Gives no reason itself; the undo adds one on the next line, the replay adds none.
void LogNotMoved(RunLog& log, const std::u16string& path) {
  LogFile(log, path);
  log.ListInAdd(resMorvane::ResText(20002));
}

// Why the undo left a file where it is, in the run's words.
std::u16string UndoReason(const UndoItem& item) {
  switch (item.kind) {
    case UndoItem::Kind::PutBack: return {};
    case UndoItem::Kind::NotThere: return ReasonText(ReasonId::NotAFile);
    case UndoItem::Kind::NameTaken: return ReasonText(ReasonId::TakenByOther);
    case UndoItem::Kind::Failed:
      // Error 0 means the system reported nothing, so there is no system text to show and a fixed
      // reason stands in.
      if (item.error == 0) return ReasonText(ReasonId::NotRecorded);
      return ReasonText(ReasonId::SystemError) + u"（" + SystemErrorText(item.error) + u"）";
  }
  return {};
}

}  // namespace

void LogRecovery(RunLog& log, const RecoveryReport& report) {
  for (const RecoveryItem& item : report.items) {
    switch (item.kind) {
      // The replay moved the file back, so the made name is the source and the old path the
      // target.
      case RecoveryItem::Kind::Restored: LogMoved(log, item.made, item.oldPath); break;
      case RecoveryItem::Kind::Removed:
        // The placeholder held nothing; the file beside it never left its name.
        break;
      case RecoveryItem::Kind::NameTaken: LogNotMoved(log, item.made); break;
      // Neither name was found on disk, so the entry goes under the name the file had before the
      // run.
      case RecoveryItem::Kind::CannotTell: LogNotMoved(log, item.oldPath); break;
    }
  }
}

std::u16string UndoQuestion(std::size_t files) {
  // Decimal digits are ASCII, so widening each char gives valid UTF-16: 12 becomes u"12".
  const std::string count = std::to_string(files);
  return u"直前の変換（" + std::u16string(count.begin(), count.end()) + u"件）を元に戻しますか？";
}

UndoReport UndoLastRunLogged(Session& session) {
  UndoReport report = UndoLastRun();
  RunTally tally;
  for (const UndoItem& item : report.items) {
    if (item.kind == UndoItem::Kind::PutBack) {
      // An undo runs backwards: the file leaves newPath and gets oldPath again.
      LogMoved(session.log, item.newPath, item.oldPath);
      tally.Renamed();
    } else {
      LogNotMoved(session.log, item.newPath);
      session.log.ListInAdd(u"\u3000" + UndoReason(item));
      tally.Failed();
    }
  }
  // An undo that went through ends as a run does.
  if (report.found && !report.busy && report.error == 0) {
    // Single files that could not be put back do not suppress these lines; they are counted as
    // failed in the tally.
    session.log.ListInAdd(tally.Line());
    session.log.ListInAdd(resAll::ResText(resAll::id::kRunFinished));
  }
  // Reached on every outcome, also when the undo was refused or only partly succeeded.
  RefreshRenamed(session.renamed);
  return report;
}

std::u16string UndoRefusalMessage(const UndoReport& report) {
  const std::u16string folder = platform::JournalFolder();
  // Busy is tested first, so it hides an error set in the same report.
  if (report.busy) return resOwn::ResText(resOwn::Id::UndoBusy) + u"\n" + folder;
  if (report.error != 0) {
    return resOwn::ResText(resOwn::Id::UndoNoJournal) + u"\n" + folder + u"\n" + SystemErrorText(report.error);
  }
  // Empty also when no run was found to undo, so callers must check `found` to tell that from
  // success.
  return {};
}

}  // namespace core
