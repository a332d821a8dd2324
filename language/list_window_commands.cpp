// The list-window commands built so far: the refresh of a list and the
// tree rebuild commands.
#include "language/list_window_commands.h"

#include "core/stand_in.h"
#include "filelist/list_window.h"
#include "include/window_types.h"
#include "state/trace.h"
#include "tree/build_requests.h"

int tcase_refresh(int command, StatementRef statement, int item, int window_type) {
  TRACE_FUNC();
  // The tree's refresh exchanges the tree files; that is not built yet.
  if (window_type == tree_mode) return refused_command(command, statement, item, window_type);
  return do_refresh(window_type);
}

int tcase_new_tree(int command, StatementRef, int, int) {
  TRACE_FUNC();
  switch (command) {
    case 212: return case_make_proc(build_roots);
    case 213: return case_make_proc(build_roots_noopts);
    case 214: return case_make_proc(build_current);
    case 215: return case_make_proc(build_full);
    case 216: return case_make_proc(build_full_noopts);
    case 217: return case_make_proc(build_with_a);
    case 218: return case_make_proc(build_with_b);
    case 219: return case_make_proc(build_full_nolan);
    default: return 0;
  }
}
