// Stand-in for SHOW ALL until it exists: its list stays empty.
#include "filelist/show_all.h"

Queue show_all_queue = nullptr;
