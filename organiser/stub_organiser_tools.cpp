// Stand-in for the organiser tools (see the header).
#include "organiser/stub_organiser_tools.h"

#include <mutex>

Queue auto_backup_queue = nullptr;

namespace {
std::mutex calls_mutex;
std::vector<std::string> calls;

void record(const std::string& call) {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.push_back(call);
}
}  // namespace

void torvane() { record("torvane"); }
void play_notes_proc(const std::string& notes) { record("play_notes_proc " + notes); }
int tree_auto_execute_thread() {
  record("tree_auto_execute_thread");
  return 0;
}
int tree_auto_backup_thread() {
  record("tree_auto_backup_thread");
  return 0;
}

std::vector<std::string> stub_organiser_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  return calls;
}
void stub_clear_organiser_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.clear();
}
