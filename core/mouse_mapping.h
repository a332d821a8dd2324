#pragma once
// The mouse mapping: one mouse record turned into a key code, or acted on.
// Every clickable thing is text at a known place: the menu bar (row 1), the
// mouse-button labels and the INFO field of the tree statistics panel, the
// tree's disk columns, the rows and scroll bar of a list window or popup,
// the view box arrows and the internal viewer's top and bottom rows.
#include <cstdint>
#include <string>

#include "include/input_record.h"

struct WindowRecord;

// The record codes the mapping tells apart (any other code means nothing).
namespace mouse_code {
inline constexpr uint16_t press1 = mouse_event::mouse_flag | mouse_event::button1_press;
inline constexpr uint16_t press2 = mouse_event::mouse_flag | mouse_event::button2_press;
inline constexpr uint16_t release1 = mouse_event::mouse_flag | mouse_event::button1_release;
inline constexpr uint16_t double1 = press1 | mouse_event::double_click;
inline constexpr uint16_t double2 = press2 | mouse_event::double_click;
inline constexpr uint16_t drag1 = mouse_event::mouse_flag | mouse_event::button1_drag;
}  // namespace mouse_code

// act 1: the record was read by a key reader and may move cursors; 0: the
// mouse thread only asks whether it means something. Answers a key code,
// -1 (nothing to return) or -2 (nothing to return, after a beep).
int VXDoMouse(const InputRecord& record, int act);

// The menu bar: the key under a menu word of row 1; any other place beeps
// and answers -2. Sets key_from_mouse.
int set_pulldown(int column, int row);
// The eight mouse-button labels of the statistics panel: the label's key
// on their row, else -1. Sets key_from_mouse.
int set_mouse_rc(int column, int row);
// The tree screen's clickable rows: the INFO field, the view box arrows,
// the menu bar and the labels; a key, -2 after a beep, or -1 (none of them).
int process_tree_mouse(int row, int column);
// The internal viewer's top and bottom rows: a cursor key, or -2 (after a
// beep when beep is set).
int process_foldrix_viewer_mouse(int row, int column, int beep);
// The page arrows of the view box under a list: a_page_up or a_page_down,
// or -2 (after a beep when beep is set).
int process_page_up_down_mouse(int row, int column, int beep);
// A click on the current window: -1 done (or nothing), 1 outside it over
// the tree window's rows, 2 on the scroll bar (and for every drag record),
// -2 inside but beside the rows (beeped).
int VXSetWindowPos(int code, int row, int column);

// The places themselves, for the maps above and their tests. Keys are
// positive; 0 is no key.
// Row 1's key at column: under FILE, DISK, DIRECTORY, FILES, WINDOW,
// OPTION, COMMAND or HELP; 0 in the gaps.
int menu_bar_key(int column);
// Which mouse-button label (1..8) column falls on.
int mouse_label_number(int column);
// The character of the INFO text under column (the field starts at column
// 8 and is 22 wide), or 0 beyond the field or the text.
int info_field_key(int column, const std::string& info);
// The viewer's key at row and column of a screen of rows rows, or 0.
int viewer_mouse_key(int row, int column, int rows);
// The view box arrow's key at row and column with the box number_lines
// high on a screen of rows rows, or 0.
int view_box_arrow_key(int row, int column, int rows, int number_lines);
// The first row of the tree statistics panel (num_rows - tree_panel_rows).
int tree_panel_first_row();

// The drag counters of the destination tree: drag records counted up to
// the next one that acts, and acting records to wait at a screen edge
// before the next disk-column step.
extern int16_t drag_event_count;
extern int16_t edge_scroll_delay;

// What the mapping reaches of the tree screen and of the list windows, set
// by the frame at start-up (tree/tree_mouse.h, filelist/list_window.h):
// the tree cursor to a click (VXSetTreePos), the disk-column step at the
// screen edge (tree_mouse_column_step), the cursor bar to the line under a
// row (tree_mouse_move_to_row), the key of button 2 on the cursor
// directory (tree_mouse_expand_key), the list cursor moves (function_down,
// vx_find_move_proc) and the list's current row and location line
// (show_files). Until then no click lands on the tree (1), nothing moves,
// button 2 answers c_ins and nothing is drawn.
extern int (*VXSetTreePos_hook)(int row, int column, int move_flag);
extern void (*tree_mouse_column_step_hook)(int column);
extern void (*tree_mouse_move_to_row_hook)(int disk, int row);
extern int (*tree_mouse_expand_key_hook)();
extern void (*function_down_hook)(int delta, int view_type);
extern void (*vx_find_move_proc_hook)(WindowRecord* w, int item);
extern void (*show_files_hook)();
