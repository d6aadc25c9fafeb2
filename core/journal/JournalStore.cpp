// SPDX-License-Identifier: GPL-3.0-or-later
// Where the run journals live: their folder, the names of new ones, and which are kept.
#include "core/journal/JournalStore.h"

#include "core/journal/JournalText.h"
#include "names/PathStyle.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

namespace core {

namespace {

const std::u16string kSuffix = u".journal";

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

bool EndsWith(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

const std::u16string kPreparedSuffix = u".journal-prepared";

std::u16string JoinJournalPath(const std::u16string& folder, const std::u16string& name) {
  constexpr char16_t separator = names::Separator(names::NativeStyle);
  if (!folder.empty() && folder.back() == separator) return folder + name;
  return folder + separator + name;
}

namespace {

std::vector<std::u16string> FilesEndingIn(const std::u16string& folder, const std::u16string& suffix) {
  std::vector<std::u16string> names;
  if (const auto entries = platform::Fs().ListFolder(folder)) {
    for (const auto& entry : *entries) {
      if (entry.kind == platform::EntryKind::File && EndsWith(entry.name, suffix)) names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  std::vector<std::u16string> paths;
  paths.reserve(names.size());
  for (const auto& name : names) paths.push_back(JoinJournalPath(folder, name));
  return paths;
}

}  // namespace

std::vector<std::u16string> JournalPaths(const std::u16string& folder) { return FilesEndingIn(folder, kSuffix); }

std::vector<std::u16string> PreparedJournalPaths(const std::u16string& folder) {
  return FilesEndingIn(folder, kPreparedSuffix);
}

TrustedJournals TrustedJournalPaths(const std::u16string& folder) {
  TrustedJournals trusted;
  trusted.refused = platform::JournalFolderDistrust(folder);
  if (!trusted.refused.empty()) return trusted;
  std::vector<std::u16string> names;
  if (const auto entries = platform::Fs().ListFolder(folder)) {
    for (const auto& entry : *entries) {
      if (EndsWith(entry.name, kSuffix)) names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    std::u16string path = JoinJournalPath(folder, name);
    if (std::u16string why = platform::JournalFileDistrust(path); !why.empty()) {
      trusted.skipped.push_back(std::move(why));
    } else {
      trusted.paths.push_back(std::move(path));
    }
  }
  return trusted;
}

std::u16string NewJournalName() {
  static std::atomic<unsigned> counter = 0;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  char rest[64];
  std::snprintf(rest, sizeof rest, "-%03d-%u-%04u", static_cast<int>(millis), platform::CurrentProcessId(), ++counter);
  return Ascii(std::string(stamp) + rest) + kSuffix;
}

namespace {

// What a journal holds for the prune, from its last line where that says it (the whole file read otherwise).
enum class Kept { Undoable, Undone, Unfinished, NoJournal, Unread };

Kept KindOf(const std::u16string& path) {
  std::string bytes;
  if (!platform::ReadJournalTail(path, kJournalTailBytes, bytes).ok()) return Kept::Unread;
  switch (JournalTailEnd(bytes)) {
    case JournalEnd::Finished: return Kept::Undoable;
    case JournalEnd::Undone: return Kept::Undone;
    case JournalEnd::Open: break;
  }
  if (!platform::ReadJournalBytes(path, bytes).ok()) return Kept::Unread;
  const Journal journal = ParseJournal(bytes);
  // An unreadable file is nobody's journal to put right; one with files still to put back, or still under two
  // names, is kept.
  if (!journal.valid) return Kept::NoJournal;
  if (!journal.finished || journal.HasOpenLinks()) return Kept::Unfinished;
  return journal.undone ? Kept::Undone : Kept::Undoable;
}

// Removes the journal under its own lock, after it is seen again as it was: a copy that holds it (an undo that
// has just begun in a finished one) keeps it.
void RemoveUnderLock(const std::u16string& path, Kept kind) {
  platform::SysResult opened;
  bool busy = false;
  const std::unique_ptr<platform::JournalFile> file = platform::JournalFile::OpenExisting(path, opened, busy);
  if (!file || KindOf(path) != kind) return;
  // One left behind goes at the next prune.
  (void)file->Remove(path);
}

}  // namespace

void PruneJournals(const std::u16string& folder, std::size_t keep) {
  const std::vector<std::u16string> paths = TrustedJournalPaths(folder).paths;
  // Counted apart, newest first: an undone run never pushes out one that can still be undone.
  std::size_t undoable = 0;
  std::size_t undone = 0;
  std::size_t newer = 0;
  for (auto it = paths.rbegin(); it != paths.rend(); ++it, ++newer) {
    const Kept kind = KindOf(*it);
    // A file this version cannot read (a newer version's journal) goes only once it is older than the kept.
    const bool beyond = (kind == Kept::Undoable && ++undoable > keep) || (kind == Kept::Undone && ++undone > keep) ||
                        (kind == Kept::NoJournal && newer >= keep);
    if (beyond) RemoveUnderLock(*it, kind);
  }
}

std::u16string JournalTimeNow() {
  const std::time_t now = std::time(nullptr);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  return Ascii(text);
}

}  // namespace core
