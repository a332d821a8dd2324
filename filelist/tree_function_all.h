#pragma once
// The entry of every file command: the current item, the marked items or
// all files of the tree cursor's directory through the file-function
// engine, and the totals and free-space check of a run.
#include <string>

// Runs file function code on window_type's list: kind 4 the current item,
// 1 the marked items, 5 every file of the tree cursor directory. 27
// cancelled; otherwise the engine's result (0 on the tree screen) or the
// subtree engine's.
int tree_function_all(int code, int window_type, int kind, int trailer);
// Every count and sum of the run's totals 0, the directory ordinal 1.
void reset_tree_totals();
// The free-space check before a copy: 0 continue, 27 stop.
int vx_required_space_proc(int code, double bytes_needed, const std::string& destination);
