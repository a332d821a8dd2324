#pragma once
// Stand-in for the screen primitives, the clock line and the close-down
// until they exist: nothing is drawn; the close-down only ends the program.
// (The row count, the colour reset and the clock word are in the
// organiser's stand-ins.)
#include <cstdint>
#include <string>

#include "organiser/stub_clock_word.h"
#include "organiser/stub_screen.h"

void set_screen_color(int fore, int back);
void scroll_screen(int top, int left, int bottom, int right, int lines, int direction);
void put_screen(int at_cursor, int row, int column, const std::string& text, int fore, int back);
void vx_build_border_proc();
void VXCloseMouseKeyBoard();
void vx_main_close();
void vx_main_close_mode();

extern int16_t list_screen_back_color;
extern int16_t message_fore_color;
extern int16_t message_back_color;
extern int16_t middle_box_offset;
extern int16_t message_row;
extern int16_t message_column;

// The clock line's place and switches.
extern int16_t clock_row;
extern int16_t clock_column;
extern int16_t clock_seconds_shown;
extern int16_t tree_clock_row;
extern int16_t tree_clock_column;
extern int16_t tree_clock_seconds_shown;
// Clock colours of the tree screen; 99 stands for the colour setting.
void update_vx_tree_clock_colors(int back, int fore);
