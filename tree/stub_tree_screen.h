#pragma once
// Stand-in for the tree screen until it exists: nothing is drawn; the
// cursor moves on the records; the screen half of a tree screen pass
// answers results that tests queue.
#include <string>

void tree_display(int highlight, int with_header, int with_panel, int window_type);
// Moves the cursor; 0, or -1 when an Up or Down move leaves the line unchanged.
int tree_move(int draw, int highlight, int direction, int count, int shadow);
void tree_line_scroll(int line, int first, int last);
// Paints (on) or removes the cursor bar.
void tree_current(int on, int disk, int dir, int h_off, int v_off);
// Redraws the roots line (whole: every column).
void redraw_tree_top_line(int whole);
// The screen half of one pass of vxtree_display: runs the tree window
// loop, which ends through clean_up, and answers its result.
int vxtree_display_screen();
// The search text of the tree find.
extern std::string tree_find_text;

// Test control: the results of the next screen halves (LOOP_QUIT when none).
void stub_push_tree_screen_result(int result);
