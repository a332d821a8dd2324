#pragma once
// List window geometry, cursor and refresh.
struct WindowRecord;

// Moves the list cursor by delta items with scrolling.
void function_down(int delta, int view_type);
// Draws a freshly loaded list.
void show_files();
// Makes item current in window w and keeps it on the page.
void vx_find_move_proc(WindowRecord* w, int item);
