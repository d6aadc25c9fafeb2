// SPDX-License-Identifier: GPL-3.0-or-later
// One call of the rename step with its own log and renamed list, and the texts it writes, for the rename tests.
#pragma once

#include "core/Options.h"
#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/basMorvane.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace coretest {

using Lines = std::vector<std::u16string>;

inline const std::u16string kLfn = u"　変更してもＬＦＮの為変更しません";
inline const std::u16string kSame = u"　ファイル名変更後と同一の為変更しません";
inline const std::u16string kFailed = u"　ファイル名を変更できませんでした";
inline const std::u16string kRenamedTo = u"　ファイル名を";
inline const std::u16string kRenamedDone = u"　に変更しました";
inline const std::u16string kNo83 = u"　８＋３形式にしてもＬＦＮの為変更しません";
// The reason lines under kFailed, typed here so that the tests check the table's own words.
inline const std::u16string kWhyTaken = u"　同じ名前のファイルが既にあります";
inline const std::u16string kWhyTakenInRun = u"　先に変更する対象ファイルと同じ名前になります";
inline const std::u16string kWhyTooLong = u"　名前が長すぎます";
inline const std::u16string kWhyInvalid = u"　正しいファイル名になりません";
inline const std::u16string kWhyGone = u"　ファイルが見つかりません";
inline const std::u16string kWhyNotCp932 = u"　ファイル名の文字コードがUTF-8でもShift_JIS（CP932）でもありません";
inline const std::u16string kWhyNoShortName = u"　ショートファイル名がありません";
// FaultFs fails with EIO, which as a Windows code (5) is ERROR_ACCESS_DENIED.
#ifdef _WIN32
inline const std::u16string kWhyIo = u"　システムが変更を拒否しました（アクセスが許可されていません）";
#else
inline const std::u16string kWhyIo = u"　システムが変更を拒否しました（読み書きのエラーです）";
#endif
// The temporary name's suffix, typed here so that the tests check the step's own.
inline const std::u16string kTemp = u".Tmpらりぃ";

struct Outcome {
  std::int16_t result = -1;
  Lines lines;
  std::vector<std::u16string> renamed;
};

inline Outcome Change(const std::u16string& path, std::int16_t mode,
                      const core::Options& options = core::DefaultOptions()) {
  core::RunLog log;
  core::RenamedList renamed;
  core::RenameContext context{log, renamed, options};
  Outcome outcome;
  outcome.result = core::FileNameChange(context, path, mode);
  for (int i = 0; i < log.Count(); ++i) outcome.lines.push_back(log.Line(i));
  for (int i = 0; i < renamed.Count(); ++i) outcome.renamed.push_back(renamed.Entry(i));
  return outcome;
}

// The first line of a file and the lines of a renamed one, names in their visible form.
inline std::u16string FirstLine(const std::u16string& path) {
  return u"[ " + names::VisibleText(names::ShortDispPath(path, names::NativeStyle)) + u" ]";
}
// The lines after the first one of a file renamed to newName.
inline Lines RenamedTail(const std::u16string& newName) {
  return {kRenamedTo, u"　[ " + names::VisibleText(newName) + u" ]", kRenamedDone};
}
inline Lines RenamedLines(const std::u16string& path, const std::u16string& newPath) {
  Lines lines{FirstLine(path)};
  for (auto& line : RenamedTail(names::FileNamePart(newPath, names::NativeStyle))) lines.push_back(std::move(line));
  return lines;
}
inline Lines FailedLines(const std::u16string& path, const std::u16string& message = kFailed) {
  return {FirstLine(path), message};
}
// A file not renamed for the reason: the failure line and the reason line under it.
inline Lines FailedLines(const std::u16string& path, const std::u16string& message, const std::u16string& why) {
  return {FirstLine(path), message, why};
}
// The lines of a file not renamed for a reason the system gives, whatever its words.
inline bool FailedWithAReason(const Lines& lines, const std::u16string& path) {
  return lines.size() == 3 && lines[0] == FirstLine(path) && lines[1] == kFailed && lines[2].size() > 1 &&
         lines[2][0] == u'\u3000';
}

// Readable text of log lines for failure messages.
inline std::string Shown(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += "\n  " + platform::Utf8FromText(line);
  return text;
}

}  // namespace coretest
