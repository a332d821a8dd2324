#pragma once
// Stand-in for the elapsed counter of the clock line until the clock
// thread's counter exists: its state words, which callers save, clear and
// restore around their notices.
#include <atomic>
#include <cstdint>

extern std::atomic<int16_t> counter_on;
extern std::atomic<int16_t> counter_shown;
extern std::atomic<int16_t> counter_row;
extern std::atomic<int16_t> counter_column;
extern std::atomic<int16_t> clock_seconds_shown;
