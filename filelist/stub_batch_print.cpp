// Stand-in for the batch file and the print list until they exist: the
// commands beep.
#include "core/stand_in.h"
#include "filelist/batch_print.h"

int tcase_batch(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int tcase_print_file_list(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
