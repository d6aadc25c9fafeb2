// SPDX-License-Identifier: GPL-3.0-or-later
// The files a run has done, by identity, in nine bytes a slot: the file number, and the volume as an index into
// the few volumes met. A run seldom crosses more than a handful; beyond 255 the rest go to a plain table.
#pragma once

#include "app/cli/CompactSet.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace cli {

struct FileIdHash {
  std::uint64_t operator()(const platform::FileId& id) const noexcept { return MixBits(id.file ^ MixBits(id.volume)); }
};

class FileIdSet {
public:
  // True when the file was not in the set before.
  bool Insert(const platform::FileId& id);
  bool Contains(const platform::FileId& id) const;

private:
  std::optional<std::uint8_t> VolumeIndex(std::uint64_t volume);
  std::optional<std::uint8_t> KnownVolumeIndex(std::uint64_t volume) const;
  static bool Place(std::vector<std::uint64_t>& files, std::vector<std::uint8_t>& volumes, std::uint64_t file,
                    std::uint8_t volume);
  void Grow();

  std::vector<std::uint64_t> m_volumeList;  // the volume of index i + 1
  std::vector<std::uint64_t> m_files;
  std::vector<std::uint8_t> m_volumes;  // 0 marks a free slot
  std::size_t m_count = 0;
  CompactSet<platform::FileId, FileIdHash> m_rest{platform::FileId{}};
};

}  // namespace cli
