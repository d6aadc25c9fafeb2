// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of a run: each target's outcome decided from the names and the file system's lookups only.
#include "core/RenamePlan.h"

#include "core/MojibakeRepair.h"
#include "core/Options.h"
#include "core/Reasons.h"
#include "core/SjisRepair.h"
#include "core/basMorvane.h"
#include "names/VisibleText.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/SysError.h"
#include "platform/Text.h"

#include <functional>
#include <string_view>

namespace core {

namespace {

constexpr auto kStyle = names::NativeStyle;

bool IsSeparator(char16_t c) {
  return c == names::Separator(kStyle) || (kStyle == names::PathStyle::Windows && c == u'/');
}

// A name left by an interrupted run ("NAME.Tmpらりぃ", or "NAME.Tmprarii" where the folder refused the first),
// also one that an upper-case run has since turned into "NAME.TMPらりぃ": converting it again would only bury the
// file's real name deeper.
bool IsTemporaryName(const std::u16string& path) {
  return names::EndsWithUpperChars(path, kTempSuffix) || names::EndsWithUpperChars(path, kAsciiTempSuffix);
}

// The name of a path, as FileNamePart gives it, without a copy.
std::u16string_view NameOf(const std::u16string& path) {
  const std::size_t p = path.rfind(names::Separator(kStyle));
  if (p == std::u16string::npos || p + 1 == path.size()) return {};
  return std::u16string_view(path).substr(p + 1);
}

// The new name when it is one name in the old file's folder: not empty, not "." or "..", no separator or NUL.
std::optional<std::u16string> NameInFolder(const std::u16string& folder, const std::u16string& newPath) {
  if (newPath.size() <= folder.size() || newPath.compare(0, folder.size(), folder) != 0) return std::nullopt;
  const std::u16string_view name(newPath.data() + folder.size(), newPath.size() - folder.size());
  if (name.empty() || name == u"." || name == u"..") return std::nullopt;
  for (const char16_t c : name) {
    if (c == u'\0' || IsSeparator(c)) return std::nullopt;
  }
  return std::u16string(name);
}

// Slot values of the table of new names given: never used, and given back by a rename that did not happen.
constexpr std::uint64_t kFree = 0;
constexpr std::uint64_t kGivenBack = 1;

// Every conversion but the short name, which the file system gives, and the repairs of bytes, which are for such
// names.
bool ChangesCharacters(ConvMode mode) {
  return mode != ConvMode::Sfn && mode != ConvMode::SjisRepair && mode != ConvMode::EucJpRepair;
}

// The visible name of a path, for a reason.
std::u16string Quoted(const std::u16string& path) {
  return u"\"" + names::VisibleText(names::FileNamePart(path, kStyle)) + u"\"";
}

std::uint64_t HashOf(const std::u16string& path) {
  const std::uint64_t hash = std::hash<std::u16string_view>{}(path);
  return hash <= kGivenBack ? hash + 2 : hash;
}

}  // namespace

RunPlanner::RunPlanner(ConvMode mode, const Options& options, PlanDepth depth)
    : m_mode(mode), m_options(options), m_depth(depth) {}

RunPlanner::RunPlanner(std::int16_t intMode, const Options& options, PlanDepth depth)
    : m_mode(ConvModeFromIndex(intMode)), m_options(options), m_depth(depth) {}

std::size_t RunPlanner::SlotOf(std::uint64_t hash) const {
  const std::size_t mask = m_given.size() - 1;
  std::size_t i = hash & mask;
  while (m_given[i] != kFree && m_given[i] != hash) i = (i + 1) & mask;
  return i;
}

bool RunPlanner::TakenEarlier(std::uint64_t hash) const {
  const std::lock_guard<std::mutex> lock(*m_givenMutex);
  return !m_given.empty() && m_given[SlotOf(hash)] != kFree;
}

bool RunPlanner::TakeName(std::uint64_t hash) {
  // One step, so that of two entries planned at once only one gets the name.
  const std::lock_guard<std::mutex> lock(*m_givenMutex);
  if (!m_given.empty() && m_given[SlotOf(hash)] != kFree) return true;
  Remember(hash);
  return false;
}

void RunPlanner::Remember(std::uint64_t hash) {
  // Kept at most half full (given-back slots count), so that a lookup soon meets a free slot; 16 bytes or so per
  // entry planned.
  if ((m_usedSlots + 1) * 2 > m_given.size()) {
    std::vector<std::uint64_t> old = std::move(m_given);
    m_given.assign(old.empty() ? 64 : old.size() * 2, kFree);
    m_usedSlots = 0;
    for (const std::uint64_t hash : old) {
      if (hash == kFree || hash == kGivenBack) continue;
      m_given[SlotOf(hash)] = hash;
      ++m_usedSlots;
    }
  }
  const std::size_t slot = SlotOf(hash);
  if (m_given[slot] == hash) return;
  m_given[slot] = hash;
  ++m_usedSlots;
}

void RunPlanner::NotRenamed(const PlanEntry& entry) {
  const std::lock_guard<std::mutex> lock(*m_givenMutex);
  if (entry.outcome != PlanOutcome::Rename || m_given.empty()) return;
  const std::size_t slot = SlotOf(HashOf(entry.newPath));
  if (m_given[slot] != kFree) m_given[slot] = kGivenBack;
}

PlanEntry RunPlanner::Plan(const std::u16string& path) { return PlanWith(path, nullptr); }

PlanEntry RunPlanner::Plan(const std::u16string& path, const platform::EntryInfo& justLookedUp) {
  return PlanWith(path, &justLookedUp);
}

PlanEntry RunPlanner::PlanWith(const std::u16string& path, const platform::EntryInfo* justLookedUp) {
  PlanEntry entry;
  entry.oldPath = path;
  entry.mode = m_mode.value_or(ConvMode::Upper);
  auto decide = [&entry](PlanOutcome outcome, int error = 0) -> PlanEntry& {
    entry.outcome = outcome;
    entry.error = error;
    return entry;
  };

  if (IsTemporaryName(path)) return decide(PlanOutcome::TemporaryName);
  if (!m_mode) return decide(PlanOutcome::InvalidName, platform::InvalidNameError());
  const ConvMode mode = *m_mode;
  // A name in the bytes of another encoding (Shift_JIS, EUC-JP) has trail bytes that look like ASCII letters and
  // digits: changing them as characters would corrupt the name, so it stays as it is.
  if (ChangesCharacters(mode) && platform::HoldsStrayBytes(NameOf(path))) {
    entry.newPath = path;
    return decide(PlanOutcome::Unchanged, platform::NotTextError());
  }
  if (mode == ConvMode::UpperUnlessLfn && !names::Is83Name(path, kStyle)) return decide(PlanOutcome::NoName);

  switch (mode) {
    case ConvMode::SjisRepair:
    case ConvMode::EucJpRepair: {
      const SjisRepairResult repair =
          mode == ConvMode::SjisRepair ? SjisRepairName(path, m_force) : EucJpRepairName(path);
      entry.newPath = repair.newPath;
      // A name that is neither UTF-8 nor of the repair's encoding: no text to give it.
      if (repair.outcome == SjisRepairOutcome::NotCp932) return decide(PlanOutcome::NoName, platform::NotTextError());
      if (repair.outcome == SjisRepairOutcome::MaybeEucJp) {
        entry.otherPath = repair.otherPath;
        return decide(PlanOutcome::Ambiguous);
      }
      break;
    }
    case ConvMode::MojibakeRepair: {
      const MojibakeResult repair = MojibakeRepairName(path, m_force);
      entry.newPath = repair.newPath;
      if (repair.outcome == MojibakeOutcome::NoRoundTrip) return decide(PlanOutcome::NoName);
      if (repair.outcome == MojibakeOutcome::ReadsAsJapanese) {
        entry.otherPath = path;
        return decide(PlanOutcome::Ambiguous);
      }
      break;
    }
    default: entry.newPath = NewPathGet(path, mode, m_options); break;
  }
  if (entry.newPath.empty() && (mode == ConvMode::Name83 || mode == ConvMode::Sfn)) {
    return decide(PlanOutcome::NoName);
  }
  if (entry.newPath == path) return decide(PlanOutcome::Unchanged);

  const std::u16string folder = names::FolderWithSeparator(path, kStyle);
  const std::optional<std::u16string> name = NameInFolder(folder, entry.newPath);
  if (!name) return decide(PlanOutcome::InvalidName, platform::InvalidNameError());

  // One lookup tells both that the file is still there and that no folder has taken its place.
  platform::FileSystem& fs = platform::Fs();
  const std::optional<platform::EntryInfo> old = justLookedUp ? *justLookedUp : fs.Lookup(path);
  if (!old) return decide(PlanOutcome::NotAFile, platform::NotFoundError());
  if (old->kind == platform::EntryKind::Folder && !(m_folders && IsRepair(mode))) {
    return decide(PlanOutcome::NotAFile, platform::IsFolderError());
  }
  entry.lookedUp = old;
  // A folder that takes no rename fails every file in it the same way: said before, not found out by trying.
  switch (fs.RenameAccessOf(path)) {
    case platform::RenameAccess::Allowed: break;
    case platform::RenameAccess::FolderReadOnly: return decide(PlanOutcome::FolderReadOnly);
    case platform::RenameAccess::OtherUsersFile: return decide(PlanOutcome::OtherUsersFile);
  }
  if (!fs.NameFits(folder, *name)) return decide(PlanOutcome::TooLong, platform::NameTooLongError());
  const std::uint64_t newHash = HashOf(entry.newPath);
  if (m_depth == PlanDepth::Run) {
    if (TakeName(newHash)) return decide(PlanOutcome::TakenInRun, platform::ExistsError());
    return decide(PlanOutcome::Rename);
  }
  if (TakenEarlier(newHash)) return decide(PlanOutcome::TakenInRun, platform::ExistsError());

  if (fs.Lookup(entry.newPath)) {
    if (!fs.SameEntry(path, entry.newPath)) return decide(PlanOutcome::TakenByOther, platform::ExistsError());
    // The file's own entry answers to the new name: the step goes through the temporary name, which must fit
    // and be free.
    const std::u16string tempName = names::FileNamePart(path, kStyle) + kTempSuffix;
    if (!fs.NameFits(folder, tempName)) return decide(PlanOutcome::TooLong, platform::NameTooLongError());
    if (fs.Lookup(folder + tempName)) return decide(PlanOutcome::TakenByOther, platform::ExistsError());
  }
  const std::lock_guard<std::mutex> lock(*m_givenMutex);
  Remember(newHash);
  return decide(PlanOutcome::Rename);
}

NoNameReason NoNameReasonOf(ConvMode mode) {
  if (mode == ConvMode::UpperUnlessLfn) return NoNameReason::LfnKept;
  if (mode == ConvMode::Name83) return NoNameReason::No83Form;
  if (mode == ConvMode::SjisRepair) return NoNameReason::NotCp932;
  if (mode == ConvMode::EucJpRepair) return NoNameReason::NotEucJp;
  if (mode == ConvMode::MojibakeRepair) return NoNameReason::NoRoundTrip;
  return NoNameReason::NoShortName;
}

std::u16string StepReason(const StepReport& report, Language language) {
  // In Japanese the CLI says what the window's preview and run log say.
  if (language == Language::Japanese && ReasonOf(report)) return ReasonText(report, language);
  const auto pick = [language](std::u16string_view english, std::u16string_view japanese) {
    return std::u16string(language == Language::Japanese ? japanese : english);
  };
  switch (report.outcome) {
    case PlanOutcome::Rename:
      if (report.stopped) return ReasonText(ReasonId::NotRecorded, Language::English);
      // The system's own words alone, with the whole path a file was left under.
      if (!report.leftAs.empty()) return platform::ErrorText(report.error) + u"; left as " + report.leftAs;
      return platform::ErrorText(report.error);
    case PlanOutcome::Unchanged:
      if (report.error == platform::NotTextError()) {
        return pick(
            u"the name is not valid UTF-8, left as it is (--mode sjis or eucjp repairs a name in Shift_JIS "
            u"or EUC-JP bytes)",
            u"名前が UTF-8 ではないため、そのままにします（Shift_JIS や EUC-JP "
            u"のバイトの名前は文字コード修復で直せます）");
      }
      return {};
    case PlanOutcome::NotAFile:
      // More precise than the table's "file gone" where a folder stands at the path.
      if (report.error == platform::IsFolderError()) return u"is a folder";
      break;
    case PlanOutcome::Ambiguous:
      if (report.mode == ConvMode::MojibakeRepair) {
        return pick(u"reads as Japanese as it stands; mended it would be ",
                    u"このままで日本語として読めます。修復すると ") +
               Quoted(report.newPath) +
               pick(u", which is no CP932 text (--force mends it)", u"（--force で修復します）");
      }
      return pick(u"may be EUC-JP: as CP932 ", u"EUC-JPかもしれません。Shift_JISでは ") + Quoted(report.newPath) +
             pick(u", as EUC-JP ", u"、EUC-JPでは ") + Quoted(report.otherPath) +
             pick(u" (--force repairs it as CP932, --mode eucjp as EUC-JP)",
                  u"（--force で Shift_JIS として、--mode eucjp で EUC-JP として修復します）");
    default: break;
  }
  // Every other outcome in the table's English words.
  const std::optional<ReasonId> id = ReasonOf(report);
  return id ? ReasonText(*id, Language::English) : std::u16string();
}

std::u16string PlanReason(const PlanEntry& entry, Language language) {
  return StepReason({entry.outcome, entry.error, {}, false, entry.mode, entry.newPath, entry.otherPath}, language);
}

}  // namespace core
