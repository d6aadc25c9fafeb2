// SPDX-License-Identifier: GPL-3.0-or-later
// What the replay and the undo did, in the run log's own lines, for the window and the silent run.
#include "core/journal/JournalRunLog.h"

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

void LogMoved(RunLog& log, const std::u16string& from, const std::u16string& to) {
  LogFile(log, from);
  log.ListInAdd(resMorvane::ResText(20003));
  log.ListInAdd(u"　[ " + names::VisibleText(names::FileNamePart(to)) + u" ]");
  log.ListInAdd(resMorvane::ResText(20004));
}

void LogNotMoved(RunLog& log, const std::u16string& path) {
  LogFile(log, path);
  log.ListInAdd(resMorvane::ResText(20002));
}

// Why the undo left a file where it is, in the run's words.
std::u16string UndoReason(const UndoItem& item) {
  switch (item.kind) {
    case UndoItem::Kind::PutBack: return {};
    case UndoItem::Kind::NotThere:
    // The journal does not say where the run left it, and neither of its names holds it.
    case UndoItem::Kind::Unknown: return ReasonText(ReasonId::NotAFile);
    case UndoItem::Kind::NameTaken: return ReasonText(ReasonId::TakenByOther);
    case UndoItem::Kind::Failed:
      if (item.error == 0) return ReasonText(ReasonId::NotRecorded);
      return ReasonText(ReasonId::SystemError) + u"（" + SystemErrorText(item.error) + u"）";
  }
  return {};
}

}  // namespace

void LogRecovery(RunLog& log, const RecoveryReport& report) {
  for (const RecoveryItem& item : report.items) {
    switch (item.kind) {
      case RecoveryItem::Kind::Restored: LogMoved(log, item.made, item.oldPath); break;
      case RecoveryItem::Kind::Removed:
      case RecoveryItem::Kind::ExtraName:
        // The placeholder held nothing; the file beside it never left its name.
        break;
      case RecoveryItem::Kind::NameTaken:
      case RecoveryItem::Kind::BothNames: LogNotMoved(log, item.made); break;
      case RecoveryItem::Kind::CannotTell: LogNotMoved(log, item.oldPath); break;
    }
  }
}

std::u16string RecoveryRefusalMessage(const RecoveryReport& report) {
  if (report.refused.empty() && report.skipped.empty()) return {};
  std::u16string text = resOwn::ResText(resOwn::Id::JournalsRefused);
  if (!report.refused.empty()) text += u"\n" + names::VisibleText(report.refused);
  for (const std::u16string& why : report.skipped) text += u"\n" + names::VisibleText(why);
  return text;
}

std::u16string UndoQuestion(std::size_t files) {
  const std::string count = std::to_string(files);
  return resOwn::ResText(resOwn::Id::UndoQuestion, std::u16string(count.begin(), count.end()));
}

UndoReport UndoLastRunLogged(Session& session) {
  UndoReport report = UndoLastRun();
  RunTally tally;
  for (const UndoItem& item : report.items) {
    if (item.kind == UndoItem::Kind::PutBack) {
      LogMoved(session.log, item.newPath, item.oldPath);
      tally.Renamed();
    } else {
      LogNotMoved(session.log, item.newPath);
      session.log.ListInAdd(u"\u3000" + UndoReason(item));
      tally.Failed();
    }
  }
  // Closed as a run's lines are, with the tally of an undo that went through.
  if (report.found) {
    if (!report.busy && report.error == 0) session.log.ListInAdd(tally.Line());
    session.log.ListInAdd(resAll::ResText(resAll::id::kRunFinished));
  }
  RefreshRenamed(session.renamed);
  return report;
}

std::u16string UndoRefusalMessage(const UndoReport& report) {
  const std::u16string folder = platform::JournalFolder();
  if (report.busy) return resOwn::ResText(resOwn::Id::UndoBusy) + u"\n" + folder;
  if (report.error != 0) {
    return resOwn::ResText(resOwn::Id::UndoNoJournal) + u"\n" + folder + u"\n" + SystemErrorText(report.error);
  }
  return {};
}

}  // namespace core
