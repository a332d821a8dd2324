// Stand-in for the tree cursor's current path until the tree screen exists.
#include "tree/stub_tree_display.h"

#include "core/screen.h"
#include "core/trace.h"
#include "core/window.h"
#include "include/loop_results.h"
#include "include/window_types.h"

std::string tree_current_entry_path() { return {}; }
