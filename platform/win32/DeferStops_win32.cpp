// SPDX-License-Identifier: GPL-3.0-or-later
// Stop signals on Windows need no holding back: Ctrl+C and Ctrl+Break are requests the run notes between files.
#include "platform/DeferStops.h"

namespace platform {

DeferStops::DeferStops() = default;
DeferStops::~DeferStops() = default;

}  // namespace platform
