#pragma once
// The one-shot tree workers (background build, tree list output, LAN sizes,
// directory statistics), and the blanker request.
#include "core/interpreter.h"

// Stops every worker still running, at close-down.
void suspend_tree_workers();

// Starts the background build worker: 0 started, 1 refused; -1 when this
// program has no background worker (the caller then builds in the
// foreground).
int tree_make_thread();
// Starts the LAN size worker: 0 started, 1 refused.
int tree_checklan_thread();
// Starts the directory statistics worker on the cursor directory: 0
// started, 1 refused.
int tree_stats_thread();

// Command 242 (blanker): blank the screen at the next blanker cycle.
int request_blank_with_clock(int command, StatementRef statement, int item, int window_type);
