// Stand-in for the clock line's places and colours (see the header).
#include "core/stub_clock_places.h"

#include "language/settings.h"
#include "tree/stub_screen.h"

std::atomic<int16_t> list_clock_row{0};
std::atomic<int16_t> list_clock_column{37};
std::atomic<int16_t> list_clock_seconds_shown{1};
ClockColors clock_colors{{14}, {4}};

void set_vx_display(int flag, int, int row, int column, int seconds_switch, int fore, int back) {
  if (flag) {
    clock_seconds_shown = static_cast<int16_t>(seconds_switch);
    clock_row = static_cast<int16_t>(row);
    clock_column = static_cast<int16_t>(column);
  } else {
    clock_row = list_clock_row.load();
    clock_column = list_clock_column.load();
    clock_seconds_shown = list_clock_seconds_shown.load();
    fore = back = 99;
  }
  clock_colors.fore = static_cast<int16_t>(fore == 99 ? clock_fore_color.load() : fore);
  clock_colors.back = static_cast<int16_t>(back == 99 ? clock_back_color.load() : back);
}
