#pragma once
// Stand-in for the window loop until it exists: the tree screen's loop
// answers results that tests queue (LOOP_QUIT when none) and, like the real
// loop, runs the tree clean-up when a tree loop ends.
#include "language/interpreter.h"

struct WindowRecord;
// The innermost window (none in the stand-in).
extern WindowRecord* current_window;

int vx_edit(int window_type, WindowRecord* w, int loop_flag, StatementRef statement);

// Test control: the results of the next window loops.
void stub_push_window_loop_result(int result);
// Window types the stand-in loop was entered with, in order.
int stub_window_loop_entries();
