#pragma once
// SHOW ALL: one walk over the tree's directories that collects the files
// matching the SHOW ALL filespec into one list, greps every matching file
// (GREP ALL) or runs a file function on them (ENTIRE SYSTEM).
#include <cstdint>
#include <string>

#include "core/interpreter.h"
// The SHOW ALL queue of full file names (the last collection, until the
// next) is the marks' (filelist/marks.h).
#include "filelist/marks.h"

// The state of one run.
extern int32_t show_all_dirs_searched;
// The directories the walk will visit (0: no total kept).
extern int32_t show_all_dirs_total;
// GREP ALL over the cursor directory alone, and its number of files.
extern int16_t grep_dir_only;
extern int32_t grep_dir_file_count;
// The root path of the disk walked before (empty at the start of a run
// over all disks).
extern std::string show_all_last_root;
// The file function an ENTIRE SYSTEM run does on every matching file (the
// command list popup's choice).
extern int16_t entire_function_number;

// The run: the questions, the progress box, the walk and the result (a
// window-loop result). grep_mode and entire_mode tell the run's kind.
int show_all_proc();
// Walks the branch under the tree cursor (all_disks: the whole disk from
// its root): -1 complete, 27 Escape, 207 another key, -2 a drive that
// cannot be selected or is not ready.
int show_all(int all_disks);
// The progress line of a SHOW ALL walk.
void show_all_stats();

// What SHOW ALL reaches above the file lists, set by the frame at start-up:
// the list window over the tree (tcase_tree_list). Until then no list
// window opens (LOOP_CONTINUE).
extern int (*tcase_tree_list_hook)(int command, StatementRef statement, int item, int window_type);
