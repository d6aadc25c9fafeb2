// SPDX-License-Identifier: GPL-3.0-or-later
// The real file system made to treat every folder as case-insensitive, so that the temporary-name hop of a
// case-only rename is taken on a case-sensitive disk too.
#pragma once

#include "platform/FileSystem.h"
#include "tests/support/ForwardingFs.h"

#include <optional>
#include <string>

namespace testsupport {

// Installed for its lifetime on top of whatever file system is current (so a fault-injecting one can go on top
// of it in turn). A name is found in any letter case (UpperChars of both compared); a rename onto a name the
// folder holds in any letter case, the source's own included, fails with EEXIST as on FAT or NTFS; SameEntry
// says so for two spellings of one stored name. Everything else passes through.
class CaseBlindFs : public ForwardingFs {
public:
  CaseBlindFs();
  ~CaseBlindFs() override;
  CaseBlindFs(const CaseBlindFs&) = delete;
  CaseBlindFs& operator=(const CaseBlindFs&) = delete;

  // The stored spelling of the path's last component found in any letter case, as a full path.
  std::optional<std::u16string> Stored(const std::u16string& path);

  std::optional<std::u16string> EntryName(const std::u16string& path) override;
  bool CanOpenForReading(const std::u16string& path) override;
  platform::SysResult RenameNoReplace(const std::u16string& from, const std::u16string& to) override;
  std::optional<platform::EntryInfo> Lookup(const std::u16string& path) override;
  bool SameEntry(const std::u16string& path, const std::u16string& other) override;

private:
  platform::ScopedFileSystem m_scope;
};

}  // namespace testsupport
