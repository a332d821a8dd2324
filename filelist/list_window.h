#pragma once
// List window geometry, cursor and refresh: the list window over the tree,
// its page, the cursor moves with scrolling, the scroll bar and the
// location line, the drawing of a freshly loaded list and the re-reading
// of a list. The list popups use the same page and cursor routines.
#include <atomic>
#include <cstdint>
#include <string>

struct WindowRecord;

// The window must be laid out again because the view box below it
// changed; cleared by the next refresh.
extern std::atomic<int16_t> view_box_relayout_pending;
// A refreshed list window came out empty (the new-filespec command then
// opens the list again).
extern std::atomic<int16_t> empty_list_window_seen;
// The left column of the last list popup placed.
extern std::atomic<int16_t> last_popup_left;

// Runs a list window over the tree for path; the window-loop result that
// ended it.
int get_tree_files_req(int top, int left, const std::string& path, int view_type);
// Prepares the current window record as a list window.
void set_window_list_proc(int top, int left, const std::string& path, int view_type);
// The current window's bottom, first data row and rows.
void set_win_pagesize_proc();
// Makes the first, last and cursor positions agree with the rows and count.
void set_win_position_proc();
// Places the page of window w so that item is shown, and makes it current.
void vx_find_move_proc(WindowRecord* w, int item);
// Moves the list cursor by delta items with scrolling.
void function_down(int delta, int view_type);
// After a move: the cursor bar, the view box, the location line, the
// scroll bar.
void function_down_processing(int view_type);
// Moves the cursor to row item of the page of w.
void function_adjust(int item, WindowRecord* w);
// Puts the cursor on the item with item n's name and redraws the page.
void move_window_index(int n, WindowRecord* w);
// The location line of a list window.
void display_show_all_path(WindowRecord* w);
// The scroll bar of the current window.
void set_window_edge();
// Draws a freshly loaded list.
void show_files();
// Reads the list again: a window-loop result.
int do_refresh(int view_type);
// How a list window goes on after a refresh from old_count to new_count items.
int test_border_proc(int new_count, int old_count);

// The window loop of a list window (window_selection, frame/window_loop.h),
// set by the frame at start-up; until then the window answers LOOP_QUIT.
extern void (*window_selection_hook)(WindowRecord* w, int window_type, int loop_flag, int& result);
