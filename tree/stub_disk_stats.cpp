// Stand-in for the tree statistics panel until it exists: nothing to refresh.
#include "tree/disk_stats.h"

void display_avail_memory() {}
void refresh_mini_string() {}
