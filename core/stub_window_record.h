#pragma once
// Stand-in for the window records and the program frame's globals until
// the window loop exists: the fields of the current window that the
// commands read and write, the mouse-pointer placement, and the start-up
// switch of the host-session program.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Flags of a window record's flag word.
inline constexpr uint16_t win_marks_changed = 0x0100;  // rows and totals redrawn
inline constexpr uint16_t win_redraw_rows = 0x0400;
inline constexpr uint16_t win_redraw_header = 0x1000;
inline constexpr uint16_t win_redraw_trailer = 0x2000;
inline constexpr uint16_t win_list = 0x4000;  // a list whose items can be marked, found and run

struct WindowRecord {
  int16_t first_data_row = 3;
  int16_t first_shown = 0;
  int16_t last_shown = 0;
  int16_t cursor_row = 0;
  int16_t saved_item = 0;
  int16_t rows_shown = 0;
  int16_t item_count = 0;
  int16_t marked_count = 0;
  uint16_t win_flags = 0;
};

// The innermost window; the first window of the run at the start.
extern WindowRecord* current_window;
extern WindowRecord* main_window;

// Places the mouse pointer on the cursor of a window of this type.
void vx_mouse_set(int window_type);

// Set by the command-line switch M: the host-session program starts at start-up.
extern std::atomic<int16_t> auto_torvane;

// Test access: the window types vx_mouse_set was called with.
std::vector<int> stub_mouse_set_calls();
void stub_clear_window_record();
