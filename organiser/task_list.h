#pragma once
// The window menu, the task list and the host-session maintenance.
#include <cstdint>
#include <string>
#include <vector>

// One task of the session list: its title, its session id and the id of
// its process (for its priority).
struct TaskEntry {
  std::string title;
  int16_t session_id = 0;
  int32_t process_id = 0;
};

// Starts the host-session maintenance program.
void torvane();
// 0 with the free memory in size, or a non-zero code.
int get_avail_memory(int64_t& size);
// The tasks of the session list in list order: their number, or -1 when
// the list cannot be read.
int task_list(std::vector<TaskEntry>& tasks);
// 0 when a task whose title contains the text was brought to the front, 1 otherwise.
int switch_session(const std::string& title);
// 0 when a task of that session id and title was found and its process
// killed, 1 otherwise.
int kill_session(int16_t session_id, const std::string& title);
// Runs the window menu's entry under the cursor (file_no, given back
// unchanged); its window-loop result.
int process_window_proc(int window_type, int fixed_rows);
