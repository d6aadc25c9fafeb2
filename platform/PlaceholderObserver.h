// SPDX-License-Identifier: GPL-3.0-or-later
// What a never-replacing rename leaves on its way (an empty placeholder, a second name), told to whoever must
// clean it up after a crash.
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
  // Where RENAME_NOREPLACE is not offered (ntfs-3g), the rename links `to` to the file at `from` and then
  // unlinks `from`: a crash in between, or an unlink that fails, leaves one file under both names. Told before
  // the link is made; false stops the rename before it touches anything.
  virtual bool BeforeLink(const std::u16string& from, const std::u16string& to) = 0;
  // The file has one name again: `from` unlinked, the link to `to` removed again, or never made. Not told when
  // both names stay.
  virtual void LinkSettled(const std::u16string& from, const std::u16string& to) = 0;
};

// The observer of the renames this process makes; nullptr for none. Returns the one it replaces.
PlaceholderObserver* SetPlaceholderObserver(PlaceholderObserver* observer);
PlaceholderObserver* CurrentPlaceholderObserver();

}  // namespace platform
