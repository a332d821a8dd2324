#pragma once
// What the drawing code needs of the clock thread.
#include <atomic>
#include <cstdint>

// Waits (briefly) until the clock thread has finished any drawing it began,
// so that a caller may change what the clock draws over.
void VXClearClock();

// The clock mode word (non-zero: the clock line is drawn) and the save word
// that the save_clock command and the child-program launchers use.
extern std::atomic<int16_t> clock_display;
extern std::atomic<int16_t> clock_display_save;
