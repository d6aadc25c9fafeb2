// A user interface for tests; everything is inline in the header.
#include "tests/support/RecordingUi.h"
