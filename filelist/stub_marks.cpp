// Stand-in for the tag and backup marks until they exist: nothing is marked.
#include "filelist/marks.h"

void check_tag_all(int) {}
void check_backup_all(int) {}
int16_t toggle_mark_all_state = 0;
int16_t toggle_tag_all_state = 0;
int16_t toggle_backup_all_state = 0;
