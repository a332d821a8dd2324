// Stand-in for the tree directory commands until they exist.
#include "tree/stub_tree_commands.h"

void tree_cmd_stats() {}
