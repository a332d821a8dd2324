#pragma once
// Stand-in for the jump question and the jump until they exist.
#include "language/interpreter.h"

// Both have the command-handler form and answer a window-loop result.
int vx_jump_ask_proc(int command, StatementRef statement, int item, int window_type);
int vx_jump(int command, StatementRef statement, int item, int window_type);
