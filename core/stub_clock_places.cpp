// Stand-in for the clock line's places until the clock thread has them:
// the values are kept, nothing is drawn.
#include "core/stub_clock_places.h"

std::atomic<int16_t> clock_row{0};
std::atomic<int16_t> clock_column{0};
std::atomic<int16_t> list_clock_row{1};
std::atomic<int16_t> list_clock_column{37};
std::atomic<int16_t> tree_clock_row{21};
std::atomic<int16_t> tree_clock_column{40};
ClockColors clock_colors{{15}, {1}};
std::atomic<int16_t> counter_on{0};

void set_vx_display(int flag, int, int row, int column, int, int fore, int back) {
  if (flag) {
    clock_row.store(static_cast<int16_t>(row));
    clock_column.store(static_cast<int16_t>(column));
    if (fore != 99) clock_colors.fore.store(static_cast<int16_t>(fore));
    if (back != 99) clock_colors.back.store(static_cast<int16_t>(back));
  } else {
    clock_row.store(list_clock_row.load());
    clock_column.store(list_clock_column.load());
  }
}
