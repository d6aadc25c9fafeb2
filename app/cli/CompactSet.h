// SPDX-License-Identifier: GPL-3.0-or-later
// A set of small fixed-size keys in one open-addressed table: no node per key, so a run over a million files
// keeps its duplicate check in a few bytes per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cli {

// Key: copyable, comparable with ==, with a value Empty that marks a free slot (a set holding Empty itself notes
// that apart). Hash: a function object giving a 64-bit hash of a key.
template <typename Key, typename Hash>
class CompactSet {
public:
  explicit CompactSet(Key empty) : m_empty(empty) {}

  // True when the key was not in the set before.
  bool Insert(const Key& key) {
    if (key == m_empty) {
      const bool added = !m_holdsEmpty;
      m_holdsEmpty = true;
      return added;
    }
    // Grown at seven eighths: few probes, and the table stays small.
    if ((m_count + 1) * 8 > m_slots.size() * 7) Grow();
    const bool added = Place(m_slots, key);
    if (added) ++m_count;
    return added;
  }

  bool Contains(const Key& key) const {
    if (key == m_empty) return m_holdsEmpty;
    if (m_slots.empty()) return false;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Hash{}(key)&mask;; i = (i + 1) & mask) {
      if (m_slots[i] == key) return true;
      if (m_slots[i] == m_empty) return false;
    }
  }

private:
  bool Place(std::vector<Key>& slots, const Key& key) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Hash{}(key)&mask;; i = (i + 1) & mask) {
      if (slots[i] == key) return false;
      if (slots[i] == m_empty) {
        slots[i] = key;
        return true;
      }
    }
  }

  void Grow() {
    std::vector<Key> bigger(m_slots.empty() ? 64 : m_slots.size() * 2, m_empty);
    for (const Key& key : m_slots) {
      if (!(key == m_empty)) Place(bigger, key);
    }
    m_slots.swap(bigger);
  }

  Key m_empty;
  bool m_holdsEmpty = false;
  std::size_t m_count = 0;
  std::vector<Key> m_slots;
};

// A 64-bit mix (the finaliser of MurmurHash3), so that keys differing only in high bits spread over the table.
inline std::uint64_t MixBits(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace cli
