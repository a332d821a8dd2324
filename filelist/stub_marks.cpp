// Stand-in for the tag and backup marks until they exist: nothing is marked.
#include "core/stand_in.h"
#include "filelist/marks.h"
#include "include/loop_results.h"
#include "platform/beep.h"

void check_tag_all(int) {}
void check_backup_all(int) {}
int16_t toggle_mark_all_state = 0;
int16_t toggle_tag_all_state = 0;
int16_t toggle_backup_all_state = 0;

// Hands stand_in the answer 27, the value the subtree code treats as cancelled; the last two
// arguments are ignored and left out of the recorded text.
int do_tag(int command, int n, int, int) {
  platform::refusal_beep();
  return stand_in("do_tag " + std::to_string(command) + " " + std::to_string(n), 27);
}
int do_backup(int command, int n, int, int) {
  platform::refusal_beep();
  return stand_in("do_backup " + std::to_string(command) + " " + std::to_string(n), 27);
}
// Answers with LOOP_CONTINUE instead of the 27 of do_tag and do_backup; toggle_mark_all_state
// stays as it was, since nothing gets marked.
int toggle_mark_all_proc(int command, int) {
  platform::refusal_beep();
  return stand_in("toggle_mark_all_proc " + std::to_string(command), LOOP_CONTINUE);
}
int invert_mark_all_proc(int command, int) {
  platform::refusal_beep();
  return stand_in("invert_mark_all_proc " + std::to_string(command), LOOP_CONTINUE);
}
