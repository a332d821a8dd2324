// Stand-in for the clock places, at the places the start-up gives them on
// 25 rows.
#include "language/stub_option_clock.h"

std::atomic<int16_t> list_clock_row{1};
std::atomic<int16_t> list_clock_column{37};
std::atomic<int16_t> list_clock_seconds_shown{1};
std::atomic<int16_t> tree_clock_row{21};
std::atomic<int16_t> tree_clock_column{40};
std::atomic<int16_t> tree_clock_seconds_shown{1};
