// SPDX-License-Identifier: GPL-3.0-or-later
// The seam that lets tests put other volumes in place of the machine's.
#include "platform/Volumes.h"

namespace platform {

namespace {

std::function<std::vector<Volume>()>& Source() {
  static std::function<std::vector<Volume>()> source;
  return source;
}

}  // namespace

std::vector<Volume> Volumes() { return Source() ? Source()() : MachineVolumes(); }

void SetVolumeSource(std::function<std::vector<Volume>()> source) { Source() = std::move(source); }

}  // namespace platform
