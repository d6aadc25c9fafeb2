// SPDX-License-Identifier: GPL-3.0-or-later
// The renamed-files list: at most 1000 paths, one entry per file regardless of letter case.
#pragma once

#include "core/ListNotifier.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace core {

class RenamedList : public ListNotifier {
public:
  static constexpr int kMaxEntries = 1000;

  void SelectAll();
  void SelectClear();
  // Adds a path, or replaces the spelling of the entry equal to it after UpperChars; a full list takes nothing.
  void ListInAdd(const std::u16string& strPathData);
  void Clear();  // the pane's "初期化"

  int Count() const { return static_cast<int>(m_entries.size()); }
  const std::u16string& Entry(int i) const { return m_entries.at(i).path; }
  bool Selected(int i) const { return m_entries.at(i).selected; }
  void SetSelected(int i, bool selected);
  void Remove(int i);
  // Gives entry i a new spelling in place (selection kept); false, with nothing changed, when another entry
  // already names the same file after UpperChars.
  bool Replace(int i, const std::u16string& strPathData);

private:
  struct Item {
    std::u16string path;
    std::u16string upper;  // UpperChars(path), the identity of the file
    bool selected = false;
  };
  // The entry whose upper is that, or -1.
  int Find(const std::u16string& upper) const;

  static constexpr int kWalkedEntries = 16;  // a list up to this long is walked, not indexed
  std::vector<Item> m_entries;
  // upper -> position of every entry once the list grew beyond kWalkedEntries (empty before), so that a long run
  // stays linear
  std::unordered_map<std::u16string, int> m_index;
};

}  // namespace core
