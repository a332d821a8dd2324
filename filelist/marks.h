#pragma once
// Tag and backup marks.
#include <cstdint>

// Recompute the tag / backup marks of the current list.
void check_tag_all(int code);
void check_backup_all(int code);
// The toggle-all states of the marks, the tags and the backups (0 or 1);
// a new list and a refreshed popup start them at 0.
extern int16_t toggle_mark_all_state;
extern int16_t toggle_tag_all_state;
extern int16_t toggle_backup_all_state;

// The per-file TAG / UN TAG and BACKUP kinds of the file functions.
int do_tag(int command, int n, int question, int view_type);
int do_backup(int command, int n, int question, int view_type);
// Commands 125, 127, 129, 130 (toggle all) and 126, 128, 131 (invert all).
int toggle_mark_all_proc(int command, int view_type);
int invert_mark_all_proc(int command, int view_type);
