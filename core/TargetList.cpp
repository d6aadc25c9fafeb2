// SPDX-License-Identifier: GPL-3.0-or-later
// The target list: at most 1000 unique full paths with selected flags, and the top line shown.
#include "core/TargetList.h"

#include "core/FileNames.h"
#include "core/UserInterface.h"
#include "core/res/resMorvane.h"

namespace core {

TargetList::TargetList(UserInterface& ui) : m_ui(ui) {}

void TargetList::RefreshForm() {
  // The list is changed before Notify, here and in the other methods, so a view that reads it back
  // on the notice finds the new state. Index -1 stands for the list as a whole.
  m_entries.clear();
  m_topLine = 0;
  Notify({ListChange::Kind::Reset, -1});
}

void TargetList::SelectAll() {
  for (auto& item : m_entries) item.selected = true;
  Notify({ListChange::Kind::Selection, -1});
}

void TargetList::SelectClear() {
  for (auto& item : m_entries) item.selected = false;
  Notify({ListChange::Kind::Selection, -1});
}

bool TargetList::ListInAdd(const std::u16string& strPathData) {
  // Duplicates are looked for before the limit is tested, so a path already present gives true
  // without a message even when the list is full. The comparison is exact: paths differing in
  // letter case are two entries.
  for (const auto& item : m_entries) {
    if (item.path == strPathData) return true;
  }
  if (Count() >= kMaxEntries) {
    m_ui.Message(resMorvane::ResText(resMorvane::id::kTargetListFull));
    return false;
  }
  m_entries.push_back({strPathData, false});
  Notify({ListChange::Kind::Inserted, Count() - 1});
  return true;
}

bool TargetList::Gaibu_ListInAdd(const std::u16string& strPathData) {
  if (strPathData.empty()) return true;
  const std::u16string longPath = m_adding ? m_adding->Given(strPathData) : LongPathGet(strPathData);
  // Missing, unreadable and folder paths are skipped without a word, as the command line and drops expect.
  if (longPath.empty() || !FileOpenCheck(longPath)) return true;
  return ListInAdd(longPath);
}

// The earlier cache is remembered and put back by the destructor, so Adding objects may be nested,
// provided the inner one ends first. The list must outlive them, as it points into the object.
TargetList::Adding::Adding(TargetList& list) : m_list(list), m_before(list.m_adding) { list.m_adding = &m_cache; }

TargetList::Adding::~Adding() { m_list.m_adding = m_before; }

void TargetList::SetSelected(int i, bool selected) {
  if (i < 0 || i >= Count()) return;
  auto& item = m_entries[i];
  // Setting a flag to the value it already has sends no notice.
  if (item.selected == selected) return;
  item.selected = selected;
  Notify({ListChange::Kind::Selection, i});
}

void TargetList::Remove(int i) {
  if (i < 0 || i >= Count()) return;
  m_entries.erase(m_entries.begin() + i);
  if (m_topLine >= Count()) m_topLine = Count() > 0 ? Count() - 1 : 0;
  Notify({ListChange::Kind::Removed, i});
}

void TargetList::RemoveUnselected() {
  const std::size_t removed = std::erase_if(m_entries, [](const Item& item) { return !item.selected; });
  if (removed == 0) return;
  if (m_topLine >= Count()) m_topLine = Count() > 0 ? Count() - 1 : 0;
  Notify({ListChange::Kind::Reset, -1});
}

void TargetList::SetTopLine(int i) {
  if (i < 0 || (i >= Count() && Count() > 0)) return;
  m_topLine = i;
  Notify({ListChange::Kind::TopLine, i});
}

}  // namespace core
