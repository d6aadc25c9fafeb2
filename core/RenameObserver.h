// Told of every rename the step makes on disk, before it and after it (the journal records them).
#pragma once

#include <string>

namespace core {

class RenameObserver {
public:
  virtual ~RenameObserver() = default;
  // Before a rename on disk; false stops the step before it touches the file (e.g. the record could not be written).
  virtual bool BeforeRename(const std::u16string& from, const std::u16string& to) = 0;
  virtual void AfterRename(const std::u16string& from, const std::u16string& to, bool done) = 0;
};

}  // namespace core
