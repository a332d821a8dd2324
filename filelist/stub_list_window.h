#pragma once
// Stand-in for the file-list window operations until the lists exist: the
// loader, the row drawing, the cursor, the sort dialog and the tree find.
// Every call is recorded; the answers come from values tests set.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/queue.h"

struct WindowRecord;

// Loads the list of the current directory: 0 loaded, -2 empty or
// unreadable, -3 cancelled.
int get_files_list(int sort, int interactive, int reset, int forget_position, int view_type, int walk_position);
// Frees every entry and the list.
void clear_memory();
// Draws rows first_row..last_row from first_item.
void show_rows(int first_row, int first_item, int last_row, int last_item, int view_type);
// The header of the view for path, and the trailer.
void header(const std::string& path, int view_type);
void trailer(int view_type);
// Moves the list cursor by delta items with scrolling.
void function_down(int delta, int view_type);
// Draws a freshly loaded list.
void show_files();
// The sort dialog on the current window: 0 a new order, 27 cancelled.
int new_sort();
// Finds a directory of the tree: 1 when the cursor is on a match.
int tcase_find_proc(int split, int command, int report, std::string& name, std::string& path, int resume, int draw,
                    int window_type);

// The host list loader's switches: fetch a new list, and ask first.
#include "core/startup.h"  // mf_refresh_flag, ask_new_mf_list
// The SHOW ALL list of full file names.
extern Queue show_all_queue;

// Test control and access.
struct StubListAnswers {
  int get_files_list = 0;
  int new_sort = 0;
  int tcase_find_proc = 0;
};
extern StubListAnswers stub_list_answers;
std::vector<std::string> stub_list_calls();
void stub_clear_list_calls();

// Makes item current in window w and keeps it on the page.
void vx_find_move_proc(WindowRecord* w, int item);
int stub_show_files_count();
