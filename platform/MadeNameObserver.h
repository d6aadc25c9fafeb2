// The names a never-replacing rename makes on its way, told to whoever must put them right after a crash.
#pragma once

#include <string>

namespace platform {

// A case-only change where the driver takes the rename for a no-op goes through a hidden free name, and the
// last fallback claims the new name with an empty placeholder before it renames onto it. A crash in between
// leaves that name behind; the run's journal records it first, so the next start can undo it.
class MadeNameObserver {
public:
  enum class Kind {
    HiddenName,   // `made` holds the file that was at `from`
    Placeholder,  // `made` is an empty file of ours, created while the file is still at `from`
  };
  virtual ~MadeNameObserver() = default;
  // Before `made` is created; false stops the rename before it touches anything (the record could not be kept).
  virtual bool BeforeMake(Kind kind, const std::u16string& from, const std::u16string& made) = 0;
  // `made` is gone again: moved on, moved back, removed, or never created.
  virtual void Gone(Kind kind, const std::u16string& made) = 0;
};

// The observer of the renames this process makes; nullptr for none. Returns the one it replaces.
MadeNameObserver* SetMadeNameObserver(MadeNameObserver* observer);
MadeNameObserver* CurrentMadeNameObserver();

}  // namespace platform
