#pragma once
// Stand-in for the tag and backup marks until they exist.

// Recompute the tag / backup marks of the current list.
void check_tag_all(int code);
void check_backup_all(int code);
