// SPDX-License-Identifier: GPL-3.0-or-later
// The empty placeholder a never-replacing rename makes on its way, told to whoever must remove it after a crash.
#pragma once

#include <string>

namespace platform {

// Where neither RENAME_NOREPLACE nor hard links are offered, the rename claims the new name with an empty file
// before it renames onto it. A crash in between leaves that empty file beside the original; the run's journal
// records it first, so that the next start removes it.
class PlaceholderObserver {
public:
  virtual ~PlaceholderObserver() = default;
  // Before the placeholder `made` is created while the file is still at `from`; false stops the rename before it
  // touches anything (the record could not be kept).
  virtual bool BeforePlaceholder(const std::u16string& from, const std::u16string& made) = 0;
  // The placeholder is gone again: replaced by the file, removed, or never created.
  virtual void PlaceholderGone(const std::u16string& made) = 0;
};

// The observer of the renames this process makes; nullptr for none. Returns the one it replaces.
PlaceholderObserver* SetPlaceholderObserver(PlaceholderObserver* observer);
PlaceholderObserver* CurrentPlaceholderObserver();

}  // namespace platform
