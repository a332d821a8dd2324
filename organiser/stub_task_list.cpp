// Stand-in for the task list, the window menu's entries and the
// host-session maintenance until they exist: the maintenance start is only
// reported; the free memory is the system's estimate; the task list is what
// a test scripts, as lines "title<TAB>session id<TAB>process id" (none
// without a script); switching and killing answer as scripted (1 without).
#include <sstream>

#include "core/stand_in.h"
#include "include/loop_results.h"
#include "organiser/task_list.h"
#include "platform/system_info.h"

void torvane() { stand_in("torvane"); }

int get_avail_memory(int64_t& size) { return platform::available_memory(size); }

int task_list(std::vector<TaskEntry>& tasks) {
  tasks.clear();
  std::string script;
  const int answer = stand_in("task_list", 0, &script);
  if (answer < 0) return -1;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    TaskEntry t;
    std::istringstream fields(line);
    std::string sid, pid;
    std::getline(fields, t.title, '\t');
    std::getline(fields, sid, '\t');
    std::getline(fields, pid, '\t');
    t.session_id = static_cast<int16_t>(sid.empty() ? 0 : std::stoi(sid));
    t.process_id = pid.empty() ? 0 : std::stoi(pid);
    tasks.push_back(std::move(t));
  }
  return static_cast<int>(tasks.size());
}

int switch_session(const std::string& title) { return stand_in("switch_session " + title, 1); }

int kill_session(int16_t session_id, const std::string& title) {
  return stand_in("kill_session " + std::to_string(session_id) + " " + title, 1);
}

int process_window_proc(int window_type, int) {
  return stand_in("process_window_proc " + std::to_string(window_type), LOOP_CONTINUE);
}
