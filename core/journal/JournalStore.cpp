// SPDX-License-Identifier: GPL-3.0-or-later
// Where the run journals live: their folder, the names of new ones, and which are kept.
#include "core/journal/JournalStore.h"

#include "core/journal/JournalText.h"
#include "names/PathStyle.h"
#include "platform/FileSystem.h"
#include "platform/JournalFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace core {

namespace {

const std::u16string kSuffix = u".journal";

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

bool EndsWith(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::u16string JoinJournalPath(const std::u16string& folder, const std::u16string& name) {
  constexpr char16_t separator = names::Separator(names::NativeStyle);
  if (!folder.empty() && folder.back() == separator) return folder + name;
  return folder + separator + name;
}

std::vector<std::u16string> JournalPaths(const std::u16string& folder) {
  std::vector<std::u16string> names;
  if (const auto entries = platform::Fs().ListFolder(folder)) {
    for (const auto& entry : *entries) {
      if (entry.kind == platform::EntryKind::File && EndsWith(entry.name, kSuffix)) names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  std::vector<std::u16string> paths;
  paths.reserve(names.size());
  for (const auto& name : names) paths.push_back(JoinJournalPath(folder, name));
  return paths;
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
  static unsigned counter = 0;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&seconds));
  char rest[64];
  std::snprintf(rest, sizeof rest, "-%03d-%u-%04u", static_cast<int>(millis), platform::CurrentProcessId(), ++counter);
  return Ascii(std::string(stamp) + rest) + kSuffix;
}

void PruneJournals(const std::u16string& folder, std::size_t keep) {
  const std::vector<std::u16string> paths = TrustedJournalPaths(folder).paths;
  for (std::size_t i = 0; i + keep < paths.size(); ++i) {
    std::string bytes;
    if (!platform::ReadJournalTail(paths[i], kJournalTailBytes, bytes).ok()) continue;
    if (!JournalTailFinished(bytes)) {
      // Only a journal with files still to put back is kept; an unreadable file is nobody's journal to put right.
      if (!platform::ReadJournalBytes(paths[i], bytes).ok()) continue;
      const Journal journal = ParseJournal(bytes);
      if (journal.valid && !journal.finished) continue;
    }
    // One left behind goes at the next prune.
    (void)platform::RemoveFile(paths[i]);
  }
}

std::u16string JournalTimeNow() {
  const std::time_t now = std::time(nullptr);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  return Ascii(text);
}

}  // namespace core
