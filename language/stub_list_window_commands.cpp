// Stand-in for the list-window commands until they exist: each beeps (the
// tree's refresh too; the list's refresh and the tree rebuild commands are
// built).
#include "core/stand_in.h"
#include "language/list_window_commands.h"

int tcase_mark(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int tcase_missing_dir(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int tcase_new_filespec(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int tcase_tree_list(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int tcase_show_all(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
