// Stand-in for the dates and special lists until they exist: both are empty.
#include "organiser/stub_dates.h"

int setup_dates_popup() { return 0; }
int setup_special_popup() { return 0; }
