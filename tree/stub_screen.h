#pragma once
// Stand-in for the close-down, the message-box placement and the clock
// line's places until they exist: the close-down only ends the program.
#include <cstdint>
#include <string>

#include "core/stub_elapsed_counter.h"  // clock_seconds_shown
#include "core/stub_message_line.h"  // message_row, message_column

void vx_main_close();
void vx_main_close_mode();


// The clock line's place and switches.
extern int16_t clock_row;
extern int16_t clock_column;
extern int16_t tree_clock_row;
extern int16_t tree_clock_column;
extern int16_t tree_clock_seconds_shown;
// Clock colours of the tree screen; 99 stands for the colour setting.
void update_vx_tree_clock_colors(int back, int fore);
