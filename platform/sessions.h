#pragma once
// The session switch list and the ending of a process. Inside tmux the
// tasks are the windows of its server (switching selects one); outside it
// they are the user's sessions that have a terminal, read from /proc
// (switching is not possible there). A test puts a fixture list in.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SwitchEntry {
  std::string title;
  int32_t session_id = 0;  // the tmux window id (@N), else the session id
  int32_t process_id = 0;  // the pane's process, else the session leader
};

// The switch list in its order: true, or false when it cannot be read.
bool read_switch_list(std::vector<SwitchEntry>& entries);
// Brings the entry's task to the front: true when that happened.
bool switch_to_entry(const SwitchEntry& entry);

// Whether pid is this process or one of its ancestors.
bool is_self_or_ancestor(int pid);
// Ends the process of that id (SIGTERM), refusing ids of 1 and below, this
// process and its ancestors: 0, or -1 when refused or the kill failed.
int end_process(int pid);
// Whether process pid runs the program at path (its executable, or the
// script the interpreter runs).
bool process_runs_program(int pid, const std::string& path);

// Starts argv (argv[0] found along PATH) in a session of its own, input and
// output on /dev/null and its standard error going to log_path, and does
// not wait. The log is made afresh (owner only, a symbolic link there is
// not followed) and starts with announce(pid), written before the program
// runs. 0 with pid, or a result code (FILE_NOT_FOUND for a missing program).
int start_detached_logged(const std::vector<std::string>& argv, const std::string& log_path,
                          const std::function<std::string(int)>& announce, int& pid);

// A fixture list in place of the real one (nullopt puts the real one back);
// switching to one of its entries answers what on_switch answers (true
// without one).
void set_switch_list_fixture(std::optional<std::vector<SwitchEntry>> entries,
                             std::function<bool(const SwitchEntry&)> on_switch = {});

// The kernel's name and release ("Linux 6.1.0"), and the distribution's
// PRETTY_NAME ("" when not known).
std::string kernel_name_release();
std::string distribution_name();

}  // namespace platform
