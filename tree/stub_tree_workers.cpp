// Stand-in until the tree workers exist: there is nothing to stop.
#include "tree/tree_workers.h"

void suspend_tree_workers() {}
