// SPDX-License-Identifier: GPL-3.0-or-later
// The journals' part of "/U": the replay first, then the removal of what no one needs any more.
#include "core/UninstallJournals.h"

#include "core/journal/JournalRecovery.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalText.h"
#include "core/Session.h"
#include "core/UserInterface.h"
#include "platform/JournalFile.h"

#include <string>

namespace core {

namespace {

const std::u16string kQuestion = u"変換の記録（元に戻すための記録）も全て削除しますか？\n";
const std::u16string kKeptBefore = u"実行中のMorvane2が使用中か、元に戻せていないファイルがあるため、変換の記録 ";
const std::u16string kKeptAfter = u" 件は削除しませんでした。\n";

std::u16string Decimal(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

JournalRemoval RemoveJournals() {
  JournalRemoval removal;
  removal.folder = platform::JournalFolder();
  if (removal.folder.empty()) return removal;
  // What an interrupted run left under a name of ours goes back before its journal can go.
  RecoverJournals();
  // Only the user's own private journals are removed; anything else in the folder is not ours to remove.
  for (const std::u16string& path : TrustedJournalPaths(removal.folder).paths) {
    platform::SysResult opened;
    bool busy = false;
    auto lock = platform::JournalFile::OpenExisting(path, opened, busy);
    std::string bytes;
    bool finished = false;
    if (lock && platform::ReadJournalBytes(path, bytes).ok()) {
      const Journal journal = ParseJournal(bytes);
      finished = journal.valid && journal.finished;
    }
    // Under its lock, so that no copy takes it up (an undo) between the reading and the removal.
    if (finished && lock->Remove(path).ok()) ++removal.removed;
  }
  removal.kept = static_cast<int>(JournalPaths(removal.folder).size());
  return removal;
}

void UninstallJournals(Session& session) {
  const std::u16string folder = platform::JournalFolder();
  if (folder.empty() || JournalPaths(folder).empty()) return;
  if (!session.ui.Question(kQuestion + folder)) return;
  const JournalRemoval removal = RemoveJournals();
  if (removal.kept > 0) session.ui.Message(kKeptBefore + Decimal(removal.kept) + kKeptAfter + removal.folder);
}

}  // namespace core
