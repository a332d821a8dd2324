#pragma once
// Stand-in for the tree screen's entry, its clean-up and the tree model's
// current entry until they exist.
#include <string>

// The tree screen: answers the window-loop result that ended it.
int vxtree_display(const std::string& tree_file_name);
// Keeps or releases the tree when the tree screen's window loop ends.
void clean_up(int restore_mode, int release, int loop_result);
// The tree screen's twin of set_vx_display.
void set_vxtree_display(int set, int ignored, int first_position, int second_position, int display, int fore,
                        int back);
// Stores the host disk display text.
void set_mfdisp_proc(const std::string& name);
// The path of the tree's current directory entry ("" when there is none).
std::string tree_current_entry_path();
