#pragma once
// Stand-in for the clock thread's words until the clock exists: the clock
// mode word, its save word (the one save_clock uses) and VXClearClock.
#include <atomic>
#include <cstdint>

extern std::atomic<int16_t> clock_display;
extern std::atomic<int16_t> clock_display_save;
void VXClearClock();

// Test view: how often VXClearClock ran.
int stub_clear_clock_count();
