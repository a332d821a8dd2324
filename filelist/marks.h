#pragma once
// Tag and backup marks.
// Recompute the tag / backup marks of the current list.
void check_tag_all(int code);
void check_backup_all(int code);
