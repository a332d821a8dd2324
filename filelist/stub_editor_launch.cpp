// Stand-in for the launching from lists until it exists: the commands beep.
#include "core/stand_in.h"
#include "filelist/editor_launch.h"

int case_window_edit_editors(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
