// SPDX-License-Identifier: GPL-3.0-or-later
// Where a journal's records go: the journal file, behind a seam that tests can wrap to make a write or a flush fail.
#pragma once

#include "platform/FileSystem.h"
#include "platform/JournalFile.h"

#include <functional>
#include <memory>
#include <string>

namespace core {

class JournalOutput {
public:
  virtual ~JournalOutput() = default;
  // As platform::JournalFile: all the bytes at the end, or the error; safe from two threads at once.
  [[nodiscard]] virtual platform::SysResult Append(const std::string& bytes) = 0;
  [[nodiscard]] virtual platform::SysResult Sync() = 0;
  // Removes the file under `path`, its lock still held (a run's journal with nothing to undo).
  [[nodiscard]] virtual platform::SysResult Remove(const std::u16string& path) = 0;
};

// The journal file as an output; with a wrapper set, the wrapper's output around it.
std::unique_ptr<JournalOutput> JournalOutputOf(std::unique_ptr<platform::JournalFile> file);

// For tests: every journal output opened while it lives goes through `wrap` (fault injection).
class ScopedJournalOutputWrapper {
public:
  using Wrap = std::function<std::unique_ptr<JournalOutput>(std::unique_ptr<JournalOutput>)>;
  explicit ScopedJournalOutputWrapper(Wrap wrap);
  ~ScopedJournalOutputWrapper();
  ScopedJournalOutputWrapper(const ScopedJournalOutputWrapper&) = delete;
  ScopedJournalOutputWrapper& operator=(const ScopedJournalOutputWrapper&) = delete;

private:
  Wrap m_previous;
};

}  // namespace core
