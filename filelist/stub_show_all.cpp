// Stand-in for SHOW ALL until it exists: its progress line is not drawn
// and a run beeps.
#include "filelist/show_all.h"

#include "core/stand_in.h"
#include "include/loop_results.h"
#include "platform/beep.h"

void show_all_stats() {}

int show_all_proc() {
  platform::refusal_beep();
  return stand_in("show_all_proc", LOOP_CONTINUE);
}
