// Stand-in until the tree workers exist: there is nothing to stop, no
// worker is ever started, and the blanker command beeps.
#include "core/stand_in.h"
#include "tree/tree_workers.h"

void suspend_tree_workers() {}

int tree_make_thread() { return -1; }
int tree_checklan_thread() { return 1; }
int tree_stats_thread() { return stand_in("tree_stats_thread", 1); }
int request_blank_with_clock(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
