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

// Backs up (10, 11, 56, 58) or unbacks (12, 13, 57, 59) item n: 0, or the
// answer to the floppy message.
int backup_proc(int command, int n, int view_type);
