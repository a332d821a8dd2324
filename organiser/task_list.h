#pragma once
// The window menu, the task list and the host-session maintenance.
#include <cstdint>
#include <string>
#include <vector>

// One task of the session list: its title, its session id and the id of
// its process (for its priority and its kill).
struct TaskEntry {
  std::string title;
  int32_t session_id = 0;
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
// 0 when the task of that session id and title was found and its process
// killed; 1 otherwise (none found, FOLDRIX itself or an ancestor of it, or
// the kill failed).
int kill_session(int32_t session_id, const std::string& title);
// Whether text (or no text) occurs in title, ignoring case.
int match(const std::string& title, const std::string& text);
// Runs the window menu's entry under the cursor (file_no, given back
// unchanged); its window-loop result.
int process_window_proc(int window_type, int fixed_rows);
// The process id TORVANE's start wrote into torvane_file_name: 0 with at
// most five digits in out (none when the file holds no digit), or -1 after
// its message.
int get_torvane_process_id(std::string& out);
