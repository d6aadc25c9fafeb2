// SPDX-License-Identifier: GPL-3.0-or-later
// A run's journal made ahead of the run, under a name that nothing reads as a journal until the run begins.
#include "core/journal/PreparedJournal.h"

#include "core/journal/JournalStore.h"
#include "core/journal/JournalText.h"
#include "core/journal/RunJournal.h"
#include "platform/FileSystem.h"
#include "platform/SysError.h"

namespace core {

namespace {

std::u16string PreparedName() {
  std::u16string name = NewJournalName();
  return name.substr(0, name.rfind(u'.')) + kPreparedSuffix;
}

}  // namespace

PreparedJournal::PreparedJournal(std::unique_ptr<platform::JournalFile> file, std::u16string path,
                                 std::u16string folder)
    : m_file(std::move(file)), m_path(std::move(path)), m_folder(std::move(folder)) {}

PreparedJournal::~PreparedJournal() {
  // Still under its lock, so that no other copy takes the file up on its way out; one left behind goes at the
  // next start.
  if (m_file) (void)m_file->Remove(m_path);
}

std::unique_ptr<PreparedJournal> PreparedJournal::Prepare(const std::u16string& folder, bool flush,
                                                          JournalOpenError& error) {
  error = {folder, 0, {}};
  if (error.folder.empty()) {
    error.error = platform::NotFoundError();  // there is no home to keep it in
    return nullptr;
  }
  // Not into a folder another user could write: the next replay would trust what they put there.
  error.why = platform::JournalFolderDistrust(error.folder);
  if (!error.why.empty()) return nullptr;
  if (const platform::SysResult made = platform::MakeJournalFolder(error.folder); !made.ok()) {
    error.error = made.error;
    return nullptr;
  }
  std::unique_ptr<platform::JournalFile> file;
  std::u16string path;
  platform::SysResult result;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    path = JoinJournalPath(error.folder, PreparedName());
    file = platform::JournalFile::Create(path, result);
    if (!file && !platform::IsExistsError(result.error)) break;
  }
  if (!file) {
    error.error = result.error;
    return nullptr;
  }
  std::unique_ptr<PreparedJournal> prepared(new PreparedJournal(std::move(file), path, error.folder));
  result = prepared->m_file->Append(std::string(kJournalHeader) + "\n");
  if (result.ok() && flush) {
    result = prepared->m_file->Sync();
    prepared->m_flushed = result.ok();
  }
  if (!result.ok()) {
    error.error = result.error;
    return nullptr;
  }
  return prepared;
}

}  // namespace core
