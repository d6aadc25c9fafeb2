// SPDX-License-Identifier: GPL-3.0-or-later
// A file system that passes every call on to the one current when it was made (the real one, or a test's own
// below it): the base of test file systems that change a few calls, which can so be stacked.
#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ForwardingFs : public platform::FileSystem {
public:
  ForwardingFs() : m_inner(platform::Fs()) {}

  std::optional<std::u16string> EntryName(const std::u16string& path) override { return Real().EntryName(path); }
  std::optional<std::u16string> ShortPath(const std::u16string& path) override { return Real().ShortPath(path); }
  bool CanOpenForReading(const std::u16string& path) override { return Real().CanOpenForReading(path); }
  platform::SysResult RenameNoReplace(const std::u16string& from, const std::u16string& to) override {
    return Real().RenameNoReplace(from, to);
  }
  std::optional<platform::EntryInfo> Lookup(const std::u16string& path) override { return Real().Lookup(path); }
  bool SameEntry(const std::u16string& path, const std::u16string& other) override {
    return Real().SameEntry(path, other);
  }
  platform::RenameAccess RenameAccessOf(const std::u16string& path) override { return Real().RenameAccessOf(path); }
  bool NameFits(const std::u16string& folder, const std::u16string& name) override {
    return Real().NameFits(folder, name);
  }
  bool OrdinaryFileExists(const std::u16string& path) override { return Real().OrdinaryFileExists(path); }
  platform::SysResult WriteFileAtomic(const std::u16string& path, const std::string& bytes) override {
    return Real().WriteFileAtomic(path, bytes);
  }
  std::optional<std::vector<platform::DirEntry>> ListFolder(const std::u16string& path) override {
    return Real().ListFolder(path);
  }
  bool IsFolder(const std::u16string& path) override { return Real().IsFolder(path); }
  std::u16string TempDir() override { return Real().TempDir(); }
  std::optional<std::uint64_t> FreeBytes(const std::u16string& path) override { return Real().FreeBytes(path); }
  std::u16string CurrentDir() override { return Real().CurrentDir(); }
  platform::SysResult SetCurrentDir(const std::u16string& path) override { return Real().SetCurrentDir(path); }

protected:
  platform::FileSystem& Real() const { return m_inner; }

private:
  platform::FileSystem& m_inner;
};

}  // namespace testsupport
