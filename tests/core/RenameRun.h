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

// Readable text of log lines for failure messages.
inline std::string Shown(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += "\n  " + platform::Utf8FromText(line);
  return text;
}

}  // namespace coretest
