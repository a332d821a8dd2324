// Stand-in for the tree drawing until it exists: nothing is drawn.
#include "tree/stub_tree_view.h"

int tree_stats_panel_rows() { return 6; }
int tree_trailer_rows() { return 0; }
int tree_name_end_column() { return 3; }
