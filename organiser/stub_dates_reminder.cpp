// Stand-in for the dates reminder until it exists: no reminder is due.
#include "include/loop_results.h"
#include "organiser/dates_reminder.h"

platform::RamSem dates_popup_sem;

