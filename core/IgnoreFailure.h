// The one place that decides "a failure here is ignored", for the few steps whose failure the program passes
// over: a settings read or write, a line of the run log, the renames of the rename step, removing the settings.
#pragma once

#include <type_traits>
#include <utility>

namespace core {

// Runs one step and passes over its failure: a result it returns is dropped, and should it throw, the step is over
// and the caller goes on with the next one.
template <typename Step>
void IgnoreFailure(Step&& step) noexcept {
  try {
    static_cast<void>(std::forward<Step>(step)());
  } catch (...) {
  }
}

// The same for a step whose result the caller needs: fallback when the step throws.
template <typename Step, typename Result = std::invoke_result_t<Step>>
Result IgnoreFailure(Step&& step, Result fallback) noexcept {
  try {
    return std::forward<Step>(step)();
  } catch (...) {
    return fallback;
  }
}

}  // namespace core
