#pragma once
// SHOW ALL: lists over many directories.
// The SHOW ALL queue of full file names is the marks' (filelist/marks.h).
#include "filelist/marks.h"

// The progress line of a SHOW ALL walk.
void show_all_stats();
// The SHOW ALL, GREP ALL and FILE ENTIRE SYSTEM runs (grep_mode and
// entire_mode say which): a window-loop result.
int show_all_proc();
