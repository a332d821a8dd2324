#pragma once
// The entry of the marked-files functions on the tree screen and in the
// lists, the reset of the run totals and the free-space check.
#include <string>

// Every count and sum of tree_totals 0, the directory ordinal 1.
void reset_tree_totals();
// The free-space check of a copy, move or special copy: 0 go on, 27 stop.
int vx_required_space_proc(int code, double bytes_needed, const std::string& destination);
