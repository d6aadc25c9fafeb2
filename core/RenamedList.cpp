// SPDX-License-Identifier: GPL-3.0-or-later
// The renamed-files list: at most 1000 paths, one entry per file regardless of letter case.
#include "core/RenamedList.h"

#include "names/basAll.h"

namespace core {

// Keeps the entries in a vector, in the order they were added, and a map from each upper-cased
// path to its position there. Adding, replacing and removing must leave the two in step. Handlers
// are notified last, so they find the list already consistent.
void RenamedList::SelectAll() {
  for (auto& item : m_entries) item.selected = true;
  Notify({ListChange::Kind::Selection, -1});
}

void RenamedList::SelectClear() {
  for (auto& item : m_entries) item.selected = false;
  Notify({ListChange::Kind::Selection, -1});
}

int RenamedList::Find(const std::u16string& upper) const {
  if (!m_index.empty()) {
    const auto found = m_index.find(upper);
    return found == m_index.end() ? -1 : found->second;
  }
  for (int i = 0; i < Count(); ++i) {
    if (m_entries[i].upper == upper) return i;
  }
  return -1;
}

void RenamedList::ListInAdd(const std::u16string& strPathData) {
  std::u16string upper = names::UpperChars(strPathData);
  // Entries are unique after UpperChars, so the first entry the walk would meet is the one found.
  if (const int found = Find(upper); found >= 0) {
    Item& item = m_entries[found];
    if (item.path == strPathData) return;
    item.path = strPathData;
    Notify({ListChange::Kind::Changed, found});
    return;
  }
  if (Count() >= kMaxEntries) return;
  // A short list is walked; a long one is indexed, whole, from the entry that makes it long on.
  if (m_index.empty() && Count() >= kWalkedEntries) {
    for (int i = 0; i < Count(); ++i) m_index.emplace(m_entries[i].upper, i);
  }
  if (!m_index.empty()) m_index.emplace(upper, Count());
  m_entries.push_back({strPathData, std::move(upper), false});
  Notify({ListChange::Kind::Inserted, Count() - 1});
}

void RenamedList::Clear() {
  m_entries.clear();
  m_index.clear();
  Notify({ListChange::Kind::Reset, -1});
}

void RenamedList::SetSelected(int i, bool selected) {
  if (i < 0 || i >= Count()) return;
  auto& item = m_entries[i];
  if (item.selected == selected) return;
  item.selected = selected;
  Notify({ListChange::Kind::Selection, i});
}

void RenamedList::Remove(int i) {
  if (i < 0 || i >= Count()) return;
  const bool indexed = !m_index.empty();
  m_index.erase(m_entries[i].upper);
  m_entries.erase(m_entries.begin() + i);
  if (indexed) {
    for (int k = i; k < Count(); ++k) m_index[m_entries[k].upper] = k;
  }
  Notify({ListChange::Kind::Removed, i});
}

bool RenamedList::Replace(int i, const std::u16string& strPathData) {
  if (i < 0 || i >= Count()) return false;
  Item& item = m_entries[i];
  if (item.path == strPathData) return true;
  std::u16string upper = names::UpperChars(strPathData);
  if (upper != item.upper) {
    if (Find(upper) >= 0) return false;
    if (!m_index.empty()) {
      m_index.erase(item.upper);
      m_index.emplace(upper, i);
    }
    item.upper = std::move(upper);
  }
  item.path = strPathData;
  Notify({ListChange::Kind::Changed, i});
  return true;
}

}  // namespace core
