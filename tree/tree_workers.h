#pragma once
// The one-shot tree workers (background build, tree file output, LAN sizes,
// directory statistics), their starters, and the blanker request.
//
// Each kind has a RAM semaphore, set from the moment its starter claims it
// until its worker ends, so that at most one worker of a kind runs. A
// worker reads the disks without the tree lock and writes its result under
// it, finding its entry again by the path it took at its start (a result
// whose directory has gone is dropped).
//
// The background build writes tree_lst_file_oldname through the atomic
// writer and never touches the tree shown or its file. The exchange of the
// two files (the tree list refresh) refuses while background_tree_make_flag
// is set; once it is clear the old tree file is whole: the new tree, or the
// file as it was when the build failed.
#include <cstdint>
#include <string_view>

#include "core/interpreter.h"
#include "platform/threads.h"

// Set while the background build runs, until its completion notice is
// answered.
extern platform::RamSem tree_make_sem;
// Set while the directory statistics worker runs. The other two are
// check_lan_sem (tree/mktree.h) and tree_output_sem (tree/tree_file.h).
extern platform::RamSem tree_stats_sem;

// The starters, on the caller's thread. A worker of the same kind still
// running: after 500 ms the user is asked whether to wait for it; No gives
// the refusal and nothing starts. 0 started, 1 refused or not started.
int tree_make_thread();
int tree_checklan_thread();
// Whether a disk of the tree is a LAN drive (net_drives_list): the tree
// screen's first pass starts the LAN size worker only then, so that a
// start without LAN drives waits for no notice.
bool tree_has_lan_disk();
// Sizes the tree cursor's directory of this moment.
int tree_stats_thread();
// Writes the tree file in the background, after an earlier writer; refused
// while a background build runs.
void tree_output_thread();

// The thread bodies.
void VXTreeMakeProc();
void VXTreeCheckLanThread();
void VXTreeStatsProc();

// Stops every worker still running, at close-down: its stop flag, then a
// join with a time-out. A stopped build writes nothing.
void suspend_tree_workers();

// The free bytes a directory listing tells: from the first line holding
// BYTES FREE (in any case), the number that begins 15 characters before
// those words (blanks skipped, up to the first character that is no digit).
// False when no line holds them.
bool listing_bytes_free(std::string_view listing, int64_t& free);

// Command 242 (blanker): blank the screen at the next blanker cycle, with
// the big clock from now on.
int request_blank_with_clock(int command, StatementRef statement, int item, int window_type);
