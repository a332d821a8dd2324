// Stand-in until the clock thread exists: no clock draws, so nothing to wait for.
#include "core/clock_thread.h"

std::atomic<int16_t> clock_display{1};
std::atomic<int16_t> clock_display_save{0};

void VXClearClock() {}
