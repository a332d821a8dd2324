// Stand-in for SHOW ALL until it exists: its list stays empty and its
// progress line is not drawn.
#include "filelist/show_all.h"

Queue show_all_queue = nullptr;
void show_all_stats() {}
