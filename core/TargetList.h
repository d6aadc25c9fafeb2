// SPDX-License-Identifier: GPL-3.0-or-later
// The target list: at most 1000 unique full paths with selected flags, and the top line shown.
#pragma once

#include "core/FileNames.h"
#include "core/ListNotifier.h"

#include <string>
#include <vector>

namespace core {

class UserInterface;

class TargetList : public ListNotifier {
public:
  static constexpr int kMaxEntries = 1000;

  explicit TargetList(UserInterface& ui);

  void RefreshForm();  // removes every entry
  void SelectAll();
  void SelectClear();
  // Adds one path unchanged; true when added or already present; false (after message 3100) when full.
  bool ListInAdd(const std::u16string& strPathData);
  // Adds a path from outside in its canonical long form; a path that names no readable file is skipped (true).
  bool Gaibu_ListInAdd(const std::u16string& strPathData);

  // The paths of one source (a command line, a drop) added while it lives mostly share their folder: its long
  // form is made once for them. Made for every path, it reads the folder again for each name of it where the
  // folder ignores letter case, so a thousand files there took seconds before the first rename.
  class Adding {
  public:
    explicit Adding(TargetList& list);
    ~Adding();
    Adding(const Adding&) = delete;
    Adding& operator=(const Adding&) = delete;

  private:
    TargetList& m_list;
    LongPathCache m_cache;
    LongPathCache* m_before;
  };

  int Count() const { return static_cast<int>(m_entries.size()); }
  const std::u16string& Entry(int i) const { return m_entries.at(i).path; }
  bool Selected(int i) const { return m_entries.at(i).selected; }
  void SetSelected(int i, bool selected);
  void Remove(int i);
  // Removes every entry not selected, keeping the order of the others, in one pass: the views then learn of it
  // once (a reset) instead of once per entry.
  void RemoveUnselected();
  int TopLine() const { return m_topLine; }
  void SetTopLine(int i);

private:
  struct Item {
    std::u16string path;
    bool selected = false;
  };
  UserInterface& m_ui;
  std::vector<Item> m_entries;
  LongPathCache* m_adding = nullptr;  // the folder known while one source adds its paths
  int m_topLine = 0;
};

}  // namespace core
