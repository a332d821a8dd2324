// The task list behind the task popup, and the start and stop of the
// host-session maintenance program TORVANE.
#include "organiser/task_list.h"

#include <cctype>
#include <vector>

#include "core/launch.h"
#include "core/message_boxes.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/result_codes.h"
#include "platform/sessions.h"
#include "platform/system_info.h"
#include "state/settings.h"
#include "state/trace.h"

namespace {

// The switch list, read afresh for every operation; an empty or unreadable
// one is reported to the trace (never onto the screen) and answers false.
bool switch_list(std::vector<platform::SwitchEntry>& entries) {
  if (platform::read_switch_list(entries) && !entries.empty()) return true;
  TRACE_NAMED("WinQuerySwitchList error");
  return false;
}

std::string lower_cut(const std::string& s) {
  std::string out = s.substr(0, 81);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The mode word of TORVANE's command line for a transfer program, "" for
// one it has none for.
std::string torvane_mode(int protocol) {
  switch (protocol) {
    case 0:
    case 2: return "cp";
    case 3: return "my";
    case 1:
    case 4:
    case 5: return "cm";
    default: return {};
  }
}

}  // namespace

int match(const std::string& title, const std::string& text) {
  if (text.empty()) return 1;
  return lower_cut(title).find(lower_cut(text)) != std::string::npos ? 1 : 0;
}

int task_list(std::vector<TaskEntry>& tasks) {
  TRACE_FUNC();
  tasks.clear();
  std::vector<platform::SwitchEntry> entries;
  if (!switch_list(entries)) return -1;
  for (const platform::SwitchEntry& e : entries) tasks.push_back({e.title, e.session_id, e.process_id});
  return static_cast<int>(tasks.size());
}

int switch_session(const std::string& title) {
  TRACE_FUNC();
  std::vector<platform::SwitchEntry> entries;
  if (!switch_list(entries)) return 1;
  for (const platform::SwitchEntry& e : entries) {
    if (match(e.title, title)) return platform::switch_to_entry(e) ? 0 : 1;
  }
  return 1;
}

int kill_session(int32_t session_id, const std::string& title) {
  TRACE_FUNC();
  std::vector<platform::SwitchEntry> entries;
  if (!switch_list(entries)) return 1;
  // The whole session id names the one task the user chose; its process is
  // ended only when it is not FOLDRIX or one of its ancestors.
  for (const platform::SwitchEntry& e : entries) {
    if (e.session_id == session_id && match(e.title, title)) return platform::end_process(e.process_id) == 0 ? 0 : 1;
  }
  return 1;
}

int get_avail_memory(int64_t& size) { return platform::available_memory(size); }

void torvane() {
  TRACE_FUNC();
  const std::string mode = torvane_mode(commun_protocol.load());
  if (mode.empty()) {
    say_time_cleanup("Unknown communication protocol!", 2000);
    return;
  }
  int pid = 0;
  const int code = platform::start_detached_logged(
      {"torvane", mode, "32"}, host_file(torvane_file_name.get()),
      [](int started) { return "The Process Identification Number is " + std::to_string(started) + ".\r\n"; },
      pid);
  if (code == rc_os::FILE_NOT_FOUND) {
    say_time_cleanup(message_format("The %s Program: %s is missing!  Please check your PATH statement in your "
                                    "config.sys file.",
                                    {"HOST SESSION", "torvane"}),
                     3000);
  } else if (code != 0) {
    say_time_cleanup("Can't open torvane file: " + torvane_file_name.get(), 2000);
  }
}

int get_torvane_process_id(std::string& out) {
  TRACE_FUNC();
  out.clear();
  int fd = -1;
  const int opened = platform::open_for_reading(host_file(torvane_file_name.get()), false, fd);
  if (opened != 0) {
    // The error's class: resources, authorization, locking, time-out; any
    // other (a missing file first of all) means TORVANE never ran.
    const int code = platform::os2_error(opened);
    std::string text = "TORVANE has not been INSTALLED!";
    if (code == rc_os::NOT_ENOUGH_MEMORY || code == rc_os::TOO_MANY_OPEN_FILES) {
      text = "Can't open torvane file: Out of Resources!";
    } else if (code == rc_os::ACCESS_DENIED) {
      text = "Can't open torvane file: Authorization Failed!";
    } else if (code == rc_os::SHARING_VIOLATION || code == rc_os::LOCK_VIOLATION) {
      text = "Can't open torvane file: Resource/Data Locked!";
    } else if (code == rc_os::SEM_TIMEOUT) {
      text = "Can't open torvane file: System Timeout!";
    }
    say_time_cleanup(text, 2000);
    return -1;
  }
  char bytes[80];
  size_t got = 0;
  const int read_error = platform::file_system().read(fd, bytes, sizeof bytes, got);
  platform::file_system().close(fd);
  if (read_error != 0) {
    say_time_cleanup("Error reading torvane file.", 2000);
    return -1;
  }
  size_t k = 0;
  while (k < got && !std::isdigit(static_cast<unsigned char>(bytes[k]))) ++k;
  for (; k < got && out.size() < 5 && std::isdigit(static_cast<unsigned char>(bytes[k])); ++k) out += bytes[k];
  return 0;
}
