// Stand-in for the first-time screens and the help screen until they exist.
#include "core/first_time.h"
#include "include/loop_results.h"

int vx_first_time_msg_proc() { return 0; }
int help_parms() { return 13; }
int case_mode(int, StatementRef, int, int) { return LOOP_CONTINUE; }
