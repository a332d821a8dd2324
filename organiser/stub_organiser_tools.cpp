// Stand-in for the organiser tools (see the header).
#include "organiser/stub_organiser_tools.h"

#include "core/stub_call_log.h"

// Each tool call only adds its name to one shared log and returns at once; the worker starts
// answer 0, and the queue stays null here.
Queue auto_backup_queue = nullptr;

namespace {
StubCallLog call_log;
}

void torvane() { call_log.record("torvane"); }
// The note text follows the name after one space, so it can be checked too.
void play_notes_proc(const std::string& notes) { call_log.record("play_notes_proc " + notes); }
int tree_auto_execute_thread() {
  call_log.record("tree_auto_execute_thread");
  return 0;
}
int tree_auto_backup_thread() {
  call_log.record("tree_auto_backup_thread");
  return 0;
}

std::vector<std::string> stub_organiser_calls() { return call_log.calls(); }
void stub_clear_organiser_calls() { call_log.clear(); }
