// Stand-in for the launching from lists until it exists: the commands beep.
#include "core/stand_in.h"
#include "filelist/editor_launch.h"
#include "platform/beep.h"

int case_window_edit_editors(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }

int do_print_oper_exe_on(int function_number, int item, const std::string&, int) {
  platform::refusal_beep();
  return stand_in("do_print_oper_exe_on " + std::to_string(function_number) + " " + std::to_string(item), 27);
}
