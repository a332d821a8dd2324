// Stand-in for the tag and backup marks until they exist: nothing is
// marked; a backup is only reported.
#include "filelist/marks.h"

#include <string>

#include "core/stand_in.h"

void check_tag_all(int) {}
void check_backup_all(int) {}
int16_t toggle_mark_all_state = 0;
int16_t toggle_tag_all_state = 0;
int16_t toggle_backup_all_state = 0;

int backup_proc(int command, int n, int view_type) {
  return stand_in("backup_proc " + std::to_string(command) + " " + std::to_string(n) + " " + std::to_string(view_type));
}
