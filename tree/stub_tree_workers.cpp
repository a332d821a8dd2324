// Stand-in until the tree workers exist: there is nothing to stop, and no
// worker is ever started.
#include "tree/tree_workers.h"

void suspend_tree_workers() {}

int tree_make_thread() { return -1; }
int tree_checklan_thread() { return 1; }
