// SPDX-License-Identifier: GPL-3.0-or-later
// The one place that decides "a failure here is ignored", for the few steps whose failure the program passes
// over: a settings read or write, a line of the run log, the renames of the rename step, removing the settings.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

namespace core {

// Runs one step and passes over its failure: a result it returns is dropped, and should it run out of memory, the
// step is over and the caller goes on with the next one. Any other exception is a programming error and goes on
// up, so that the tests see it.
template <typename Step>
void IgnoreFailure(Step&& step) {
  try {
    static_cast<void>(std::forward<Step>(step)());
  } catch (const std::bad_alloc&) {
  }
}

// The same for a step whose result the caller needs: fallback when the step runs out of memory.
template <typename Step, typename Result = std::invoke_result_t<Step>>
Result IgnoreFailure(Step&& step, Result fallback) {
  try {
    return std::forward<Step>(step)();
  } catch (const std::bad_alloc&) {
    return fallback;
  }
}

}  // namespace core
