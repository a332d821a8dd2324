// Stand-in for the clock thread's words until the clock exists.
#include "organiser/stub_clock_word.h"

std::atomic<int16_t> clock_display{1};
std::atomic<int16_t> clock_display_save{0};

namespace {
std::atomic<int> clear_count{0};
}

void VXClearClock() { ++clear_count; }
int stub_clear_clock_count() { return clear_count.load(); }
