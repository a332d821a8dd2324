// Stand-in for the file-function and toggle commands until they exist:
// each beeps.
#include "core/stand_in.h"
#include "language/file_function_commands.h"

int tcase_functions(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int tcase_functions_mark(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_prog_call(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_edit_name(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_toggle(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_switch_session(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_os2_call(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_mk_tree(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
