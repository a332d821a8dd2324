// Stand-in for the tree directory commands until they exist.
#include "tree/stub_tree_commands.h"

int insert_depth_choice = 2;
void tree_cmd_stats() {}
