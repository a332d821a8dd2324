#pragma once
// Stand-in for the tree screen's entry, its clean-up and the tree model's
// current entry until they exist.
#include <string>

#include "tree/tree_file.h"
#include "tree/tree_model.h"

// The tree screen: answers the window-loop result that ended it.
// Keeps or releases the tree when the tree screen's window loop ends.
// The tree screen's twin of set_vx_display.
// Stores the host disk display text.
// The path of the tree's current directory entry ("" when there is none).
std::string tree_current_entry_path();
