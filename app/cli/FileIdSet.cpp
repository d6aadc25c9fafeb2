// SPDX-License-Identifier: GPL-3.0-or-later
// The files a run has done, by identity, in nine bytes a slot.
#include "app/cli/FileIdSet.h"

#include <algorithm>

namespace cli {

namespace {

// Remembers file identities in an open-addressed table of two parallel arrays, file numbers and
// one-byte volume indices. Insert gives a new volume an index, grows the table if needed and
// places the pair; Contains follows the same probe path without adding anything. Both must use
// this hash. Nothing here locks, so callers sharing a set must take turns.
std::uint64_t SlotHash(std::uint64_t file, std::uint8_t volume) { return MixBits(file ^ MixBits(volume)); }

}  // namespace

std::optional<std::uint8_t> FileIdSet::KnownVolumeIndex(std::uint64_t volume) const {
  const auto found = std::find(m_volumeList.begin(), m_volumeList.end(), volume);
  if (found == m_volumeList.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - m_volumeList.begin() + 1);
}

std::optional<std::uint8_t> FileIdSet::VolumeIndex(std::uint64_t volume) {
  if (const auto known = KnownVolumeIndex(volume)) return known;
  // Index 0 means a free slot, which leaves 1 to 255 for volumes; the 256th gets none.
  if (m_volumeList.size() >= 255) return std::nullopt;
  m_volumeList.push_back(volume);
  return static_cast<std::uint8_t>(m_volumeList.size());
}

bool FileIdSet::Place(std::vector<std::uint64_t>& files, std::vector<std::uint8_t>& volumes, std::uint64_t file,
                      std::uint8_t volume) {
  const std::size_t mask = files.size() - 1;
  for (std::size_t i = SlotHash(file, volume) & mask;; i = (i + 1) & mask) {
    // Only the volume tells a free slot, since 0 may be a real file number.
    if (volumes[i] == 0) {
      files[i] = file;
      volumes[i] = volume;
      return true;
    }
    if (volumes[i] == volume && files[i] == file) return false;
  }
}

void FileIdSet::Grow() {
  // Sizes stay powers of two so that size - 1 works as a mask. Of 64 slots 56 fill; the 57th key
  // doubles them first.
  const std::size_t size = m_files.empty() ? 64 : m_files.size() * 2;
  std::vector<std::uint64_t> files(size, 0);
  std::vector<std::uint8_t> volumes(size, 0);
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    if (m_volumes[i] != 0) Place(files, volumes, m_files[i], m_volumes[i]);
  }
  m_files.swap(files);
  m_volumes.swap(volumes);
}

bool FileIdSet::Insert(const platform::FileId& id) {
  const std::optional<std::uint8_t> volume = VolumeIndex(id.volume);
  if (!volume) return m_rest.Insert(id);
  // Grown at seven eighths: few probes, and the table stays small.
  if ((m_count + 1) * 8 > m_files.size() * 7) Grow();
  const bool added = Place(m_files, m_volumes, id.file, *volume);
  if (added) ++m_count;
  return added;
}

bool FileIdSet::Contains(const platform::FileId& id) const {
  const std::optional<std::uint8_t> volume = KnownVolumeIndex(id.volume);
  // Identities reach m_rest only once the list is full, so before that an unknown volume means the
  // file was never inserted.
  if (!volume) return m_volumeList.size() >= 255 && m_rest.Contains(id);
  if (m_files.empty()) return false;
  const std::size_t mask = m_files.size() - 1;
  for (std::size_t i = SlotHash(id.file, *volume) & mask;; i = (i + 1) & mask) {
    if (m_volumes[i] == 0) return false;
    if (m_volumes[i] == *volume && m_files[i] == id.file) return true;
  }
}

}  // namespace cli
