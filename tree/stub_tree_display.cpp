// Stand-in for the tree screen until it exists: an empty tree in the
// one-line frame, run by the window loop so that its keys work.
#include "tree/stub_tree_display.h"

#include "core/screen.h"
#include "core/trace.h"
#include "core/window.h"
#include "include/loop_results.h"
#include "include/window_types.h"

int vxtree_display(const std::string&) {
  TRACE_FUNC();
  int result;
  do {
    vx_build_border_proc();
    result = vx_edit(tree_mode, current_window, 1, no_statement);
  } while (result == LOOP_REFRESH);
  return result;
}

void clean_up(int, int, int) {}
void set_vxtree_display(int, int, int, int, int, int, int) {}
void set_mfdisp_proc(const std::string&) {}
std::string tree_current_entry_path() { return {}; }
