// SPDX-License-Identifier: GPL-3.0-or-later
// A user interface for tests; everything is inline in the header.
#include "tests/support/RecordingUi.h"
