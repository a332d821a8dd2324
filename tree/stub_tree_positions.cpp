// Stand-in for the list position memory until it exists: nothing is kept.
#include "tree/stub_tree_positions.h"

void save_list_position() {}
