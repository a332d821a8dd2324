#pragma once
// Stand-in for the list window's drawing and cursor until they exist.
struct WindowRecord;

// Draws a freshly loaded list.
void show_files();
// Places the page so that the item is visible and makes it the current one.
void vx_find_move_proc(WindowRecord* w, int item);
// Test view: the number of show_files calls so far.
int stub_show_files_count();
