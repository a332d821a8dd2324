// Stand-in for the close-down, the message-box placement and the clock
// line's places.
#include "core/clock_thread.h"
#include "core/input.h"
#include "core/screen.h"
#include "tree/stub_screen.h"

int16_t clock_row = 0;
int16_t clock_column = 37;
int16_t tree_clock_row = 0;
int16_t tree_clock_column = 61;
int16_t tree_clock_seconds_shown = 1;

void vx_main_close() {}
void vx_main_close_mode() {}
void update_vx_tree_clock_colors(int, int) {}
