// Stand-in for the screen primitives, the clock line and the close-down.
#include "tree/stub_screen.h"

int16_t list_screen_back_color = 0;
int16_t message_fore_color = 14;
int16_t message_back_color = 1;
int16_t middle_box_offset = 0;
int16_t message_row = 2;
int16_t message_column = 0;
int16_t clock_row = 0;
int16_t clock_column = 37;
int16_t clock_seconds_shown = 1;
int16_t tree_clock_row = 0;
int16_t tree_clock_column = 61;
int16_t tree_clock_seconds_shown = 1;

void set_screen_color(int, int) {}
void scroll_screen(int, int, int, int, int, int) {}
void put_screen(int, int, int, const std::string&, int, int) {}
void vx_build_border_proc() {}
void VXCloseMouseKeyBoard() {}
void vx_main_close() {}
void vx_main_close_mode() {}
void update_vx_tree_clock_colors(int, int) {}
