// Stand-in until the clock thread exists: no clock draws, so nothing to wait for.
#include "core/clock_thread.h"

void VXClearClock() {}
