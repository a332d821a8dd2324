#pragma once
// Stand-in for the clock line's places, colours and the elapsed counter
// until the clock thread has them.
#include <atomic>
#include <cstdint>

// Places the clock line: flag non-zero takes row, column, the seconds
// switch and the colours (99: the clock colour setting); flag 0 puts the
// list screens' clock back.
void set_vx_display(int flag, int ignored, int row, int column, int seconds_switch, int fore, int back);

// The clock line in use, and the places of the list and tree screens.
extern std::atomic<int16_t> clock_row;
extern std::atomic<int16_t> clock_column;
extern std::atomic<int16_t> list_clock_row;
extern std::atomic<int16_t> list_clock_column;
extern std::atomic<int16_t> tree_clock_row;
extern std::atomic<int16_t> tree_clock_column;

struct ClockColors {
  std::atomic<int16_t> fore;
  std::atomic<int16_t> back;
};
extern ClockColors clock_colors;

// The elapsed counter of long operations counts.
extern std::atomic<int16_t> counter_on;
