// SPDX-License-Identifier: GPL-3.0-or-later
// The one observer of the placeholders that renames make on their way.
#include "platform/PlaceholderObserver.h"

namespace platform {

namespace {

PlaceholderObserver* g_observer = nullptr;

}  // namespace

PlaceholderObserver* SetPlaceholderObserver(PlaceholderObserver* observer) {
  PlaceholderObserver* previous = g_observer;
  g_observer = observer;
  return previous;
}

PlaceholderObserver* CurrentPlaceholderObserver() { return g_observer; }

}  // namespace platform
