// Stand-in for the auto workers and the timer beep thread until they
// exist: none ever runs; a start is only reported, and the commands beep.
#include "core/stand_in.h"
#include "organiser/auto_workers.h"

std::atomic<int16_t> auto_execute_running{0};
std::atomic<int16_t> auto_backup_running{0};
Queue auto_backup_queue = nullptr;

int tree_auto_execute_thread() { return stand_in("tree_auto_execute_thread"); }
int tree_auto_backup_thread() { return stand_in("tree_auto_backup_thread"); }
int tree_timer_thread() { return stand_in("tree_timer_thread"); }
int process_auto_execute_proc(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int process_auto_backup_proc(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
