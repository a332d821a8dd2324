// Test driver for the task list inside tmux: lists the tasks of the tmux
// server into the result file, switches to the task named by the first
// argument, ends it, then tries to end its own window's task, and writes
// what each step answered.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "organiser/task_list.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string victim = argv[1], own = argv[2];
  std::ofstream out(argv[3]);
  std::vector<TaskEntry> tasks;
  const int n = task_list(tasks);
  out << "count " << n << "\n";
  int32_t victim_id = -1, own_id = -1;
  for (const TaskEntry& t : tasks) {
    out << "task " << t.title << "\n";
    if (t.title == victim) victim_id = t.session_id;
    if (t.title == own) own_id = t.session_id;
  }
  out << "switch " << switch_session(victim) << "\n" << std::flush;
  // The switch is seen by the test before the kill.
  for (int i = 0; i < 600 && access((std::string(argv[3]) + ".go").c_str(), F_OK) != 0; ++i) usleep(100000);
  out << "kill " << kill_session(victim_id, victim) << "\n";
  out << "kill own " << kill_session(own_id, own) << "\n";
  out << "alive\n";
  return 0;
}
