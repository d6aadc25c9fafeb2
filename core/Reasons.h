// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons a file keeps its name, each worded once: the preview, the run log, the silent run and the CLI read
// them here.
#pragma once

#include "core/RenamePlan.h"
#include "core/res/Language.h"

#include <optional>
#include <string>

namespace core {

// One id per reason; a column per language gives the words.
enum class ReasonId {
  LfnKept,        // a long name, kept by 大文字（ＬＦＮ以外）
  No83Form,       // no 8.3 form of the name
  NoShortName,    // the file system gives the file no short name
  NotCp932,       // the repair finds the name's bytes neither UTF-8 nor CP932
  NotEucJp,       // the EUC-JP repair finds them neither UTF-8 nor EUC-JP
  NoRoundTrip,    // the mending of a double-encoded name, read back as CP932, gives another name
  TakenByOther,   // another file bears the new name
  TakenInRun,     // an entry before it in the same run goes to that name
  TooLong,        // the new name is longer than the file system takes
  InvalidName,    // the conversion gives no valid file name
  TemporaryName,  // a temporary name left by an interrupted run
  NotAFile,       // the file is gone, or a folder stands in its place
  FolderReadOnly, // the folder takes no rename: a read-only mount, no write or search permission
  OtherUsersFile, // a sticky folder, and the file is another user's
  NotRecorded,    // the journal could not record the rename, so it was not made
  SystemError,    // the system refused the rename for a reason of its own (worded by SystemErrorText)
};

// The reason of a planned entry, or of an executed one; none for an entry renamed or already so named, and none
// for a repair's two readings (PlanOutcome::Ambiguous), which each front end words with both spellings.
std::optional<ReasonId> ReasonOf(const PlanEntry& entry);
std::optional<ReasonId> ReasonOf(const StepReport& report);

// The words of a reason as the table holds them, in the texts' language (core::TextLanguage) or the one given.
std::u16string ReasonText(ReasonId id);
std::u16string ReasonText(ReasonId id, Language language);

// The whole reason of an entry: the table's words, with the system's own reason where it refused, and the
// temporary name a file was left under; empty where there is none.
std::u16string ReasonText(const PlanEntry& entry);
std::u16string ReasonText(const StepReport& report);
std::u16string ReasonText(const StepReport& report, Language language);

// The system's error in the texts' language (the system's own English text where no word of ours fits).
std::u16string SystemErrorText(int error);
std::u16string SystemErrorText(int error, Language language);

}  // namespace core
