#pragma once
// List rows, header and trailer: the entries of file_list (and the rows of
// a list popup) as screen rows, the header of the full-screen lists, the
// status line of list windows, the trailer lines and the cursor bar. The
// columns of the names in a row are pc_name_col and host_name_col
// (state/list_state.h); the other six are here.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

struct WindowRecord;

// Columns within a row of the attribute column, the size, the date and
// time, the host file type and mode, and the binary mark "B".
extern std::atomic<int16_t> attr_col;
extern std::atomic<int16_t> size_col;
extern std::atomic<int16_t> date_col;
extern std::atomic<int16_t> host_type_col;
extern std::atomic<int16_t> host_mode_col;
extern std::atomic<int16_t> binary_col;

// The eight columns, for a list that opens over another.
struct DisplayVariables {
  int16_t attr = 0, size = 0, date = 0, pc_name = 0, host_name = 0, host_type = 0, host_mode = 0, binary = 0;
};
// The columns for the view type: narrow in list windows and the
// multi-directory lists, wide otherwise.
void set_display_variables(int view_type);
void save_display_variables(DisplayVariables& saved);
void reset_display_variables(const DisplayVariables& saved);

// A row: one cell per column (a wide character's second column holds
// platform::WIDE_TAIL); the attributes are left to the drawing.
using ListRow = std::vector<platform::VioCell>;
// The row text of item n, at most width columns; full puts date and time
// into narrow rows too (the print list).
void build_main_line(int n, ListRow& row, int width, int full, int view_type);
// A row as text.
std::string list_row_text(const ListRow& row);
// The attribute column of entry n at attr_col.
void build_attrib_line(int n, ListRow& row);

// Draws item n on one screen row; recolour sets the screen colours for the
// view type first; with_bar draws the cursor bar after.
void show_row(int recolour, int screen_row, int n, int view_type, int with_bar);
// Draws rows first_row..last_row from first_item (at most to last_item).
void show_rows(int first_row, int first_item, int last_row, int last_item, int view_type);
// The header of the view for path, its parts, and the trailer.
void header(const std::string& path, int view_type);
void header_main_line(const std::string& path);
void header_title_mainrow();
void header_mark(int view_type);
void trailer(int view_type);
// Draws (1) or removes (0) the cursor bar on the current item.
void show_current_option(WindowRecord* w, int show);
// Recomputes the current window's marked count, marked bytes and total bytes.
void set_dir_marked_proc();
// Blanks the message line.
void clear_vx_line_num();
// Restores what messages covered on the message line.
void vx_clear_messages();
// Display columns of item n's name with its "." and extension.
int list_item_name_width(int n);
