// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' hook into the making of a journal file, as both systems' JournalFile::Create call it.
#include "platform/JournalFileHook.h"

#include "platform/JournalFile.h"

#include <utility>

namespace platform {

namespace {

std::function<void(const std::u16string&)>& Hook() {
  static std::function<void(const std::u16string&)> hook;
  return hook;
}

}  // namespace

void SetJournalCreatedHook(std::function<void(const std::u16string& path)> hook) { Hook() = std::move(hook); }

void JournalFileCreated(const std::u16string& path) {
  if (Hook()) Hook()(path);
}

}  // namespace platform
