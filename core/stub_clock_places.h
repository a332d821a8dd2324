#pragma once
// Stand-in for the clock line's places and colours until the clock thread
// provides them: the list screens' clock, the colours of the clock line in
// use, and the placement of the clock line.
#include <atomic>
#include <cstdint>

// The list screens' clock (the clock command); the seconds switch starts at 1.
extern std::atomic<int16_t> list_clock_row;
extern std::atomic<int16_t> list_clock_column;
extern std::atomic<int16_t> list_clock_seconds_shown;

// Foreground and background (0..15) of the clock line in use.
struct ClockColors {
  std::atomic<int16_t> fore;
  std::atomic<int16_t> back;
};
extern ClockColors clock_colors;

// Places the clock line: flag non-zero takes row, column, the seconds
// switch and the colours (99: the clock colour setting); flag 0 puts the
// list screens' clock back.
void set_vx_display(int flag, int ignored, int row, int column, int seconds_switch, int fore, int back);
