// Stand-in for the dates and special lists until they exist: both are
// empty and no reminder is due.
#include "include/loop_results.h"
#include "organiser/dates.h"

int setup_dates_popup() { return 0; }
int setup_special_popup() { return 0; }
int check_dates_popup(int, StatementRef, int, int) { return LOOP_CONTINUE; }
