// Stand-in for the file-function and toggle commands until they exist:
// each beeps, but for the mark-all toggles.
#include "core/mode_bits.h"
#include "core/stand_in.h"
#include "core/window.h"
#include "filelist/marks.h"
#include "include/loop_results.h"
#include "language/file_function_commands.h"
#include "platform/beep.h"

int tcase_functions(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int tcase_functions_mark(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_prog_call(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_edit_name(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_toggle(int c, StatementRef s, int i, int w) {
  // Only codes 125 to 131 reach the mark-all routines; 124 or 132, for example, is refused like
  // the other commands here.
  if (c < 125 || c > 131) return refused_command(c, s, i, w);
  const WindowRecord* window = current_window;
  // The null test must come first, as the later ones read through the pointer. An empty window,
  // one without list items or a type that is no list or popup gets a beep, and the loop goes on.
  if (!window || window->item_count <= 0 || !window->has(win_list_items) || !is_list_or_popup_type(w)) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  // 126, 128 and 131 invert the marks; the remaining 125, 127, 129 and 130 toggle them all. The
  // routine's result goes back to the window loop.
  return c == 126 || c == 128 || c == 131 ? invert_mark_all_proc(c, w) : toggle_mark_all_proc(c, w);
}
int case_switch_session(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_os2_call(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_mk_tree(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
