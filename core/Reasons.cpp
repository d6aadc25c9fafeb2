// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons a file keeps its name, each worded once, and the system's errors in the same language.
#include "core/Reasons.h"

#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/SysError.h"

namespace core {

namespace {

std::optional<ReasonId> ReasonOfOutcome(PlanOutcome outcome, ConvMode mode) {
  switch (outcome) {
    case PlanOutcome::Rename:
    case PlanOutcome::Unchanged: return std::nullopt;
    case PlanOutcome::NoName:
      switch (NoNameReasonOf(mode)) {
        case NoNameReason::LfnKept: return ReasonId::LfnKept;
        case NoNameReason::No83Form: return ReasonId::No83Form;
        case NoNameReason::NoShortName: return ReasonId::NoShortName;
        case NoNameReason::NotCp932: return ReasonId::NotCp932;
      }
      return ReasonId::InvalidName;
    case PlanOutcome::TakenByOther: return ReasonId::TakenByOther;
    case PlanOutcome::TakenInRun: return ReasonId::TakenInRun;
    case PlanOutcome::TooLong: return ReasonId::TooLong;
    case PlanOutcome::InvalidName: return ReasonId::InvalidName;
    case PlanOutcome::TemporaryName: return ReasonId::TemporaryName;
    case PlanOutcome::NotAFile: return ReasonId::NotAFile;
  }
  return ReasonId::InvalidName;
}

}  // namespace

std::optional<ReasonId> ReasonOf(const PlanEntry& entry) { return ReasonOfOutcome(entry.outcome, entry.mode); }

std::optional<ReasonId> ReasonOf(const StepReport& report) {
  // A planned rename that the disk refused: the journal stopped it, or the system had its reason.
  if (report.outcome == PlanOutcome::Rename) {
    if (report.stopped) return ReasonId::NotRecorded;
    if (report.error != 0) return ReasonId::SystemError;
    return std::nullopt;
  }
  return ReasonOfOutcome(report.outcome, report.mode);
}

std::u16string ReasonText(ReasonId id) {
  switch (id) {
    case ReasonId::LfnKept: return u"ＬＦＮの為変更しません";
    case ReasonId::No83Form: return u"８＋３形式の名前になりません";
    case ReasonId::NoShortName: return u"ショートファイル名がありません";
    case ReasonId::NotCp932: return u"ファイル名の文字コードがUTF-8でもShift_JIS（CP932）でもありません";
    case ReasonId::TakenByOther: return u"同じ名前のファイルが既にあります";
    case ReasonId::TakenInRun: return u"先に変更する対象ファイルと同じ名前になります";
    case ReasonId::TooLong: return u"名前が長すぎます";
    case ReasonId::InvalidName: return u"正しいファイル名になりません";
    case ReasonId::TemporaryName: return u"中断された変換の一時ファイル名のため変換しません";
    case ReasonId::NotAFile: return u"ファイルが見つかりません";
    case ReasonId::NotRecorded: return u"変換の記録を書き込めないため変更しません";
    case ReasonId::SystemError: return u"システムが変更を拒否しました";
  }
  return {};
}

std::u16string ReasonText(const PlanEntry& entry) {
  const std::optional<ReasonId> id = ReasonOf(entry);
  return id ? ReasonText(*id) : std::u16string();
}

std::u16string ReasonText(const StepReport& report) {
  const std::optional<ReasonId> id = ReasonOf(report);
  if (!id) return {};
  std::u16string text = ReasonText(*id);
  if (*id == ReasonId::SystemError) text += u"（" + SystemErrorText(report.error) + u"）";
  // Where the way back failed too, the user must learn the name the file is under now.
  if (!report.leftAs.empty()) {
    text += u"　一時ファイル名のまま残っています：" + names::VisibleText(names::FileNamePart(report.leftAs));
  }
  return text;
}

std::u16string SystemErrorText(int error) {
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
