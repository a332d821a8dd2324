#pragma once
// Stand-in for the tree screen's drawing and its panel until they exist.

// Rows below the tree: the statistics panel, or the plain trailer.
#include "tree/tree_model.h"  // tree_panel_rows
#include "tree/stub_tree_screen.h"  // tree_display
int tree_stats_panel_rows();
int tree_trailer_rows();
// Redraws the tree window.
// The screen column just after the current directory's name on its line.
int tree_name_end_column();
