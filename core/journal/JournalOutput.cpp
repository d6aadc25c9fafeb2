// SPDX-License-Identifier: GPL-3.0-or-later
// Where a journal's records go: the journal file, behind a seam that tests can wrap to make a write or a flush fail.
#include "core/journal/JournalOutput.h"

#include <utility>

namespace core {

namespace {

class FileOutput final : public JournalOutput {
public:
  explicit FileOutput(std::unique_ptr<platform::JournalFile> file) : m_file(std::move(file)) {}
  platform::SysResult Append(const std::string& bytes) override { return m_file->Append(bytes); }
  platform::SysResult Sync() override { return m_file->Sync(); }
  platform::SysResult Remove(const std::u16string& path) override { return m_file->Remove(path); }

private:
  std::unique_ptr<platform::JournalFile> m_file;  // its lock lives as long as the output
};

ScopedJournalOutputWrapper::Wrap& CurrentWrap() {
  static ScopedJournalOutputWrapper::Wrap wrap;
  return wrap;
}

}  // namespace

std::unique_ptr<JournalOutput> JournalOutputOf(std::unique_ptr<platform::JournalFile> file) {
  std::unique_ptr<JournalOutput> output = std::make_unique<FileOutput>(std::move(file));
  if (CurrentWrap()) output = CurrentWrap()(std::move(output));
  return output;
}

ScopedJournalOutputWrapper::ScopedJournalOutputWrapper(Wrap wrap)
    : m_previous(std::exchange(CurrentWrap(), std::move(wrap))) {}

ScopedJournalOutputWrapper::~ScopedJournalOutputWrapper() { CurrentWrap() = std::move(m_previous); }

}  // namespace core
