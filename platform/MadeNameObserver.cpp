// The one observer of the names that renames make on their way.
#include "platform/MadeNameObserver.h"

namespace platform {

namespace {

MadeNameObserver* g_observer = nullptr;

}  // namespace

MadeNameObserver* SetMadeNameObserver(MadeNameObserver* observer) {
  MadeNameObserver* previous = g_observer;
  g_observer = observer;
  return previous;
}

MadeNameObserver* CurrentMadeNameObserver() { return g_observer; }

}  // namespace platform
