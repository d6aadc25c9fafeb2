// SPDX-License-Identifier: GPL-3.0-or-later
// The current file system (the real one, or a test's own below it) with chosen calls made to fail, to show what the
// core does when the disk says no.
#pragma once

#include "platform/FileSystem.h"
#include "tests/support/ForwardingFs.h"

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace coretest {

class FaultFs : public testsupport::ForwardingFs {
public:
  FaultFs() : m_scope(*this) {}

  // Decides per rename (counted from 1) whether it fails with renameError instead of reaching the disk.
  std::function<bool(int count, const std::u16string& from, const std::u16string& to)> failRename;
  int renameError = EIO;
  // Runs before each rename reaches the disk (or fails): another program acting between two calls, or a call
  // that throws.
  std::function<void(int count, const std::u16string& from, const std::u16string& to)> beforeRename;
  bool failWrite = false;
  // Paths whose lookup finds nothing, and paths that cannot be opened for reading.
  std::function<bool(const std::u16string& path)> failLookup;
  std::function<bool(const std::u16string& path)> failOpen;
  std::vector<std::u16string> renames;  // "from -> to" of every rename asked for

  std::optional<std::u16string> EntryName(const std::u16string& path) override {
    if (failLookup && failLookup(path)) return std::nullopt;
    return Real().EntryName(path);
  }
  bool CanOpenForReading(const std::u16string& path) override {
    if (failOpen && failOpen(path)) return false;
    return Real().CanOpenForReading(path);
  }
  platform::SysResult RenameNoReplace(const std::u16string& from, const std::u16string& to) override {
    renames.push_back(from + u" -> " + to);
    const int count = static_cast<int>(renames.size());
    if (beforeRename) beforeRename(count, from, to);
    if (failRename && failRename(count, from, to)) return {renameError};
    return Real().RenameNoReplace(from, to);
  }
  std::optional<platform::EntryInfo> Lookup(const std::u16string& path) override {
    if (failLookup && failLookup(path)) return std::nullopt;
    return Real().Lookup(path);
  }
  platform::SysResult WriteFileAtomic(const std::u16string& path, const std::string& bytes) override {
    if (failWrite) return {ENOSPC};
    return Real().WriteFileAtomic(path, bytes);
  }

private:
  platform::ScopedFileSystem m_scope;
};

}  // namespace coretest
