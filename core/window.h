#pragma once
// Window records. Every screen and window runs in the window loop vx_edit
// (frame/window_loop.h); windows nest strictly: set_window pushes a record
// (saving the screen, mode, the popup code, file_no and current_window) and
// clear_window pops it, so current_window always names the innermost.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/screen.h"

// The flag word of a window record.
enum WindowFlag : uint16_t {
  win_popup_rows = 0x0001,         // the rows are popup rows (popup item colours)
  win_flag_0002 = 0x0002,          // cleared by the defaults
  win_find_by_text = 0x0004,       // items are found by their row text, not by name
  win_flag_0008 = 0x0008,          // cleared by the defaults
  win_flag_0010 = 0x0010,          // cleared by the defaults
  win_full_redraw = 0x0020,        // the next list drawing redraws everything
  win_draw_frame = 0x0040,         // a full redraw also draws the window frame
  win_flag_0080 = 0x0080,          // kept by the defaults
  win_rows_changed = 0x0100,       // marks or order changed: rows and totals redrawn
  win_cursor_bar = 0x0200,         // the current row is highlighted after a cursor move
  win_redraw_rows = 0x0400,        // redraw the visible rows
  win_one_row_less = 0x0800,       // one data row less: the first data row moves up by one
  win_redraw_header = 0x1000,      // redraw the header
  win_redraw_trailer = 0x2000,     // redraw the trailer
  win_list_items = 0x4000,         // a list whose items can be marked, found and run
  win_flag_8000 = 0x8000,          // set by the defaults
};

// The header of a window: its texts; the two position words are zeroed
// when the header is attached.
struct WindowHeader {
  int16_t position[2] = {0, 0};
  std::vector<std::string> texts;
};

struct WindowColors {
  int16_t fore = 0;
  int16_t back = 0;
  int16_t marked_fore = 0;
  int16_t marked_back = 0;
  int16_t fore_t = 0;   // title line
  int16_t fore_tr = 0;  // trailer
  int16_t border = 0;
  int16_t hilite = 0;
};

// Where "ESC/F3" stands in the trailer, for mouse clicks; -1 none.
struct ClickZone {
  int16_t row = -1;
  int16_t first_column = -1;
  int16_t last_column = -1;
};

struct WindowRecord {
  std::vector<std::string>* items = nullptr;  // row texts (popups, option lines); none for file lists
  WindowHeader* header = nullptr;
  std::string* trailer = nullptr;  // the text that holds the trailer; none = no trailer
  WindowColors colors;
  ClickZone click;
  int16_t text_width = 0;  // raw width, but at least 43
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  int16_t first_data_row = 0;
  int16_t first_text_column = 0;
  int16_t last_text_column = 0;
  int16_t left_margin = 3;
  int16_t top_margin = 2;
  int32_t first_shown = 0;  // item on the first data row
  int32_t last_shown = 0;   // item on the last data row
  int16_t cursor_row = 0;   // the current item's row within the page
  int16_t thumb_row = 0;    // screen row of the scroll-bar thumb
  int32_t saved_item = 0;   // file_no while another window is pushed over this one
  int16_t rows_shown = 0;
  int32_t item_count = 0;
  int32_t marked_count = 0;
  double marked_bytes = 0;
  double total_bytes = 0;
  int16_t raw_width = 0;
  int16_t header_lines = 0;
  int16_t border_layout[2] = {0, 0};
  uint16_t flags = 0;
  // With win_popup_rows: the colour of item n, shown in a cell of its row.
  int (*item_color)(int n) = nullptr;

  bool has(WindowFlag f) const { return (flags & f) != 0; }
  void set(WindowFlag f) { flags = static_cast<uint16_t>(flags | f); }
  void clear(WindowFlag f) { flags = static_cast<uint16_t>(flags & ~f); }
};

// The innermost window, and the first one, which lives for the whole run.
extern WindowRecord* current_window;
extern WindowRecord* main_window;
// An element to put the cursor on when a loop starts (name and match
// field), a pending find for some popups, and the current demo hint.
extern std::string saved_element_name;
extern int saved_element_field;
extern std::string saved_find_text;
extern std::string demo_step_text;
// The tree cursor (cur_dir, cur_disk) when the destination chooser started.
extern int tree_edit_saved_cur_dir;
extern int tree_edit_saved_cur_disk;

inline constexpr const char* default_window_trailer = "     'ESC/F3' to Exit";

void set_win_defaults(WindowRecord* w, int left, int top, int right, int bottom, WindowHeader* header,
                      std::string* trailer, int color_set);
void set_win_inits(WindowRecord* w, int cursor_row, int saved_item, int first_shown, int last_shown);
void set_win_trailer_detect(WindowRecord* w);

// Push: 0, or -1 when no record could be had (then nothing was pushed and
// the outs are as they were).
int set_window(int& saved_popup_code, std::unique_ptr<ScreenBlock>& saved_screen, int popup_code, int window_type,
               WindowRecord*& saved_record, int& saved_window_type);
// Pop. The saved screen is freed, not put back: a caller that wants the
// screen back restores it first. The first window is never freed.
void clear_window(int free_flag, int saved_popup_code, std::unique_ptr<ScreenBlock>& saved_screen,
                  WindowRecord* saved_record, int saved_window_type);

// The text of row n of the current window (a popup's rows), or none.
std::string* window_row_text(int n);

// The window loop's entries for the layers below the frame, set by the
// frame at start-up to vx_edit, vx_mouse_set and set_win_element_proc
// (frame/window_loop.h); until then a loop answers LOOP_QUIT, the pointer
// stays and no element is found.
extern int (*vx_edit_hook)(int window_type, WindowRecord* w, int loop_flag, StatementRef statement);
extern void (*vx_mouse_set_hook)(int window_type);
extern int (*set_win_element_proc_hook)(const std::string& name, int field, int fallback_item, int fallback_flag,
                                        int window_type, int new_search);

// The demo tour (command 241): only from a full-screen type, else a beep
// and a notice; answers the last step's result. The window loop shows the
// hint of the step it runs with demo_step_hint: LOOP_CLOSE, or LOOP_QUIT
// after Escape.
int vx_demo_current_proc(int command, StatementRef statement, int item, int window_type);
int demo_step_hint();

// file_no = 0 and the current window's first-shown item and saved item 0.
void reset_file_postion();
