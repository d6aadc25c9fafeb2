// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons a file keeps its name, each worded once, and the system's errors in the same language.
#include "core/Reasons.h"

#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/SysError.h"

#include <string_view>

namespace core {

namespace {

// Turns the outcome of a planned or executed entry into at most one reason id, and that id into
// Japanese or English words. Both ReasonOf overloads end in ReasonOfOutcome, but a report's
// refused rename is told apart first, from its stopped flag and error code. ReasonText for a
// report then adds to the table's words the system's error and the name the file was left under.
// The overloads without a language pass on TextLanguage(), and nothing is kept between calls.
std::optional<ReasonId> ReasonOfOutcome(PlanOutcome outcome, ConvMode mode) {
  switch (outcome) {
    case PlanOutcome::Rename:
    case PlanOutcome::Unchanged: return std::nullopt;
    case PlanOutcome::NoName:
      // NoName doesn't say why there is no name, so the mode decides: Name83 gives No83Form, Sfn
      // gives NoShortName.
      switch (NoNameReasonOf(mode)) {
        case NoNameReason::LfnKept: return ReasonId::LfnKept;
        case NoNameReason::No83Form: return ReasonId::No83Form;
        case NoNameReason::NoShortName: return ReasonId::NoShortName;
        case NoNameReason::NotCp932: return ReasonId::NotCp932;
        case NoNameReason::NotEucJp: return ReasonId::NotEucJp;
        case NoNameReason::NoRoundTrip: return ReasonId::NoRoundTrip;
      }
      // Reached only by a value that matches no case above; without this return control would fall
      // through to TakenByOther.
      return ReasonId::InvalidName;
    case PlanOutcome::TakenByOther: return ReasonId::TakenByOther;
    case PlanOutcome::TakenInRun: return ReasonId::TakenInRun;
    case PlanOutcome::TooLong: return ReasonId::TooLong;
    case PlanOutcome::InvalidName: return ReasonId::InvalidName;
    case PlanOutcome::TemporaryName: return ReasonId::TemporaryName;
    case PlanOutcome::NotAFile: return ReasonId::NotAFile;
    // Having no id here is what lets StepReason go on to its own wording with both readings; with
    // an id, its Japanese branch would return the table's words instead.
    case PlanOutcome::Ambiguous: return std::nullopt;
    case PlanOutcome::FolderReadOnly: return ReasonId::FolderReadOnly;
    case PlanOutcome::OtherUsersFile: return ReasonId::OtherUsersFile;
  }
  return ReasonId::InvalidName;
}

}  // namespace

std::optional<ReasonId> ReasonOf(const PlanEntry& entry) { return ReasonOfOutcome(entry.outcome, entry.mode); }

std::optional<ReasonId> ReasonOf(const StepReport& report) {
  // A planned rename that the disk refused: the journal stopped it, or the system had its reason.
  if (report.outcome == PlanOutcome::Rename) {
    // Tested before the error code, so a stopped step reads as NotRecorded even if the report also
    // holds an error.
    if (report.stopped) return ReasonId::NotRecorded;
    if (report.error != 0) return ReasonId::SystemError;
    return std::nullopt;
  }
  // The report must carry the entry's mode, since NoName is worded by it: a NoName report left at
  // the default Upper would read as NoShortName.
  return ReasonOfOutcome(report.outcome, report.mode);
}

std::u16string ReasonText(ReasonId id) { return ReasonText(id, TextLanguage()); }

std::u16string ReasonText(ReasonId id, Language language) {
  // Any language other than English gets the Japanese words.
  const auto pick = [language](std::u16string_view japanese, std::u16string_view english) {
    return std::u16string(language == Language::English ? english : japanese);
  };
  switch (id) {
    case ReasonId::LfnKept: return pick(u"ＬＦＮの為変更しません", u"a long name, kept in this mode");
    case ReasonId::No83Form: return pick(u"８＋３形式の名前になりません", u"no 8.3 form of the name");
    case ReasonId::NoShortName: return pick(u"ショートファイル名がありません", u"no short name");
    case ReasonId::NotCp932:
      return pick(u"ファイル名の文字コードがUTF-8でもShift_JIS（CP932）でもありません",
                  u"the name is neither UTF-8 nor CP932");
    case ReasonId::NotEucJp:
      return pick(u"ファイル名の文字コードがUTF-8でもEUC-JPでもありません", u"the name is neither UTF-8 nor EUC-JP");
    case ReasonId::NoRoundTrip:
      return pick(u"Shift_JISに戻すと別の名前になります",
                  u"its characters read back as CP932 give another name (no exact round trip), not mended");
    case ReasonId::TakenByOther: return pick(u"同じ名前のファイルが既にあります", u"a file of that name exists");
    case ReasonId::TakenInRun:
      return pick(u"先に変更する対象ファイルと同じ名前になります", u"an earlier file of this run takes that name");
    case ReasonId::TooLong: return pick(u"名前が長すぎます", u"name too long");
    case ReasonId::InvalidName: return pick(u"正しいファイル名になりません", u"the conversion gives no valid name");
    case ReasonId::TemporaryName:
      return pick(u"中断された変換の一時ファイル名のため変換しません",
                  u"under a temporary name left by an interrupted run, not converted");
    case ReasonId::NotAFile: return pick(u"ファイルが見つかりません", u"file gone");
    case ReasonId::FolderReadOnly:
      return pick(u"書き込みできないフォルダのため変更できません", u"the folder cannot be written");
    case ReasonId::OtherUsersFile:
      return pick(u"他のユーザーのファイルのため変更できません",
                  u"another user's file in a folder that only its owner may change");
    case ReasonId::NotRecorded:
      return pick(u"変換の記録を書き込めないため変更しません", u"the rename could not be recorded, so it was not made");
    case ReasonId::SystemError: return pick(u"システムが変更を拒否しました", u"the system refused the rename");
  }
  // An id outside the enumerators gives an empty text.
  return {};
}

// No system error is appended here, because the plan's outcomes never map to SystemError; that id
// comes only from a report.
std::u16string ReasonText(const PlanEntry& entry) {
  const std::optional<ReasonId> id = ReasonOf(entry);
  return id ? ReasonText(*id) : std::u16string();
}

std::u16string ReasonText(const StepReport& report) { return ReasonText(report, TextLanguage()); }

std::u16string ReasonText(const StepReport& report, Language language) {
  const std::optional<ReasonId> id = ReasonOf(report);
  if (!id) return {};
  const bool english = language == Language::English;
  std::u16string text = ReasonText(*id, language);
  if (*id == ReasonId::SystemError) {
    // The language is handed on so that the words in the brackets match the sentence around them;
    // the overload without it would ask TextLanguage() instead.
    const std::u16string why = SystemErrorText(report.error, language);
    text += english ? u" (" + why + u")" : u"（" + why + u"）";
  }
  // Where the way back failed too, the user must learn the name the file is under now.
  if (!report.leftAs.empty()) {
    // Added after whichever reason was found, not just SystemError. Only the last component is
    // shown, while StepReason's English text gives the whole path.
    const std::u16string name = names::VisibleText(names::FileNamePart(report.leftAs));
    text += english ? u"; left as " + name : u"\u3000一時ファイル名のまま残っています：" + name;
  }
  return text;
}

std::u16string SystemErrorText(int error) { return SystemErrorText(error, TextLanguage()); }

std::u16string SystemErrorText(int error, Language language) {
  // The system's own text is English (on Windows too, where the system has it).
  if (language == Language::English) return platform::ErrorText(error);
  // Error codes differ between systems (errno, GetLastError), so the Japanese words hang on the
  // kind of error and one table serves them all.
  switch (platform::KindOfError(error)) {
    case platform::ErrorKind::None: return {};
    case platform::ErrorKind::Exists: return u"同じ名前のファイルが既にあります";
    case platform::ErrorKind::NameTooLong: return u"名前が長すぎます";
    case platform::ErrorKind::InvalidName: return u"正しいファイル名ではありません";
    case platform::ErrorKind::NotFound: return u"ファイルまたはフォルダが見つかりません";
    case platform::ErrorKind::IsFolder: return u"ファイルではなくフォルダです";
    case platform::ErrorKind::OutOfMemory: return u"メモリが足りません";
    case platform::ErrorKind::AccessDenied: return u"アクセスが許可されていません";
    case platform::ErrorKind::ReadOnlyFileSystem: return u"書き込みできないドライブです";
    case platform::ErrorKind::NoSpace: return u"ディスクの空きが足りません";
    case platform::ErrorKind::Busy: return u"使用中です";
    case platform::ErrorKind::InputOutput: return u"読み書きのエラーです";
    case platform::ErrorKind::Other: break;
  }
  // No word of ours fits: the system's own text, which names the code.
  return platform::ErrorText(error);
}

}  // namespace core
