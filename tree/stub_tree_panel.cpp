// Stand-in for the tree screen's panel height until the tree screen exists.
#include "tree/tree_panel.h"

std::atomic<int16_t> tree_panel_rows{7};
