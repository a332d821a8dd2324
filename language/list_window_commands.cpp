#include "language/list_window_commands.h"

#include "state/trace.h"
#include "tree/build_requests.h"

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
