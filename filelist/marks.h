#pragma once
// Tag and backup marks: the tag queue and the dynamic and permanent backup
// queues of full file names (the parameter file's 'T', 'O' and 'N'
// histories, so they last between runs), the marks of the list entries,
// the per-file TAG and BACKUP functions and the commands that set a mark
// on every item. A queued name is compared byte for byte: on this system
// two names that differ in case are two files.
#include <cstdint>
#include <string>

#include "core/queue.h"

// At most this many names in each queue; the oldest go first.
inline constexpr int mark_queue_limit = 20000;
Queue& tag_queue();
Queue& dynamic_backup_queue();
Queue& permanent_backup_queue();
// The SHOW ALL list of full file names (not kept between runs).
extern Queue show_all_queue;

// Item n's full name into the tag queue; 0.
int set_tag_queue(int n);
// Item n's full name into the dynamic (commands 10 and 56) or the
// permanent backup queue: 0, or 1 when the file lies on a floppy drive.
int set_backup_queue(int command, int n);
// 1 when item n's full name is in the tag queue.
int check_tag(int n);
// 'B' in both backup queues, 'D' only the dynamic, 'P' only the permanent, 0.
int check_backup(int n);
// A deleted file's full name leaves the tag and both backup queues.
void unqueue_marks(const std::string& name);
// The first queued old_name becomes new_name (removed, then added at the
// end); true when it was queued.
bool rename_queued(Queue& q, const std::string& old_name, const std::string& new_name);
// Recompute the tag / backup marks of the current list.
void check_tag_all(int code);
void check_backup_all(int code);
// Tags (8, 54) or untags item n; 0.
int tag_proc(int command, int n, int view_type);
// Backs up (10, 11, 56, 58) or unbacks item n: 0, or the answer to the
// floppy refusal.
int backup_proc(int command, int n, int view_type);
// The per-file functions of the engine: the common checks, then the above.
int do_tag(int command, int n, int32_t question, int view_type);
int do_backup(int command, int n, int32_t question, int view_type);
// Commands 125, 127, 129, 130 (toggle all) and 126, 128, 131 (invert all).
int toggle_mark_all_proc(int command, int view_type);
int invert_mark_all_proc(int command, int view_type);
// The toggle-all states of the marks, the tags and the backups (0 or 1);
// a new list and a refreshed popup start them at 0.
extern int16_t toggle_mark_all_state;
extern int16_t toggle_tag_all_state;
extern int16_t toggle_backup_all_state;

