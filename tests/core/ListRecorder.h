// SPDX-License-Identifier: GPL-3.0-or-later
// Records the change notifications of a run list, for the tests of the lists and the runs.
#pragma once

#include "core/ListNotifier.h"

#include <vector>

namespace coretest {

class ListRecorder {
public:
  explicit ListRecorder(core::ListNotifier& list) {
    list.Subscribe([this](const core::ListChange& change) { changes.push_back(change); });
  }
  int CountOf(core::ListChange::Kind kind) const {
    int n = 0;
    for (const auto& c : changes) n += c.kind == kind ? 1 : 0;
    return n;
  }
  std::vector<core::ListChange> changes;
};

}  // namespace coretest
