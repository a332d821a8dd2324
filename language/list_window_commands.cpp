// The list-window commands built so far: the refresh of a list.
#include "language/list_window_commands.h"

#include "core/stand_in.h"
#include "filelist/list_window.h"
#include "include/window_types.h"
#include "state/trace.h"

int tcase_refresh(int command, StatementRef statement, int item, int window_type) {
  TRACE_FUNC();
  // The tree's refresh exchanges the tree files; that is not built yet.
  if (window_type == tree_mode) return refused_command(command, statement, item, window_type);
  return do_refresh(window_type);
}
