// Stand-in for the elapsed counter's state words (see the header).
#include "core/stub_elapsed_counter.h"

std::atomic<int16_t> counter_on{0};
std::atomic<int16_t> counter_shown{0};
std::atomic<int16_t> counter_row{0};
std::atomic<int16_t> counter_column{0};
std::atomic<int16_t> clock_seconds_shown{0};
