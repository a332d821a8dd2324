// Stand-ins for the path prompt, the message-line place, the any-key
// prompts and the directory services, until their parts exist.
#include "language/stub_install_prompts.h"

#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/message_boxes.h"
#include "platform/paths.h"

int16_t message_row = 0;
int16_t message_column = 1;

namespace {
// Guards the three containers below. It is not recursive, so no function may call another that
// locks it while holding it.
std::mutex m;
std::deque<std::pair<int, std::string>> answers;
std::vector<std::string> asked;
std::vector<std::string> paths;
}  // namespace

void stub_push_prompt(int status, const std::string& text) {
  std::lock_guard<std::mutex> lock(m);
  answers.emplace_back(status, text);
}
std::vector<std::string> stub_prompts_asked() {
  std::lock_guard<std::mutex> lock(m);
  return asked;
}
std::vector<std::string> stub_paths_set() {
  std::lock_guard<std::mutex> lock(m);
  return paths;
}
void stub_clear_prompts() {
  std::lock_guard<std::mutex> lock(m);
  answers.clear();
  asked.clear();
  paths.clear();
}

int get_destination_req(const std::string& message, std::string& buffer, Queue&, int, int allow_empty, int,
                        int echo) {
  // With no answer queued the status stays 1, and the prompt accepts the text already in buffer.
  int status = 1;
  {
    // The inner block releases the lock before the text is shown.
    std::lock_guard<std::mutex> lock(m);
    asked.push_back(message);
    if (!answers.empty()) {
      status = answers.front().first;
      // A cancelled prompt leaves buffer as the caller filled it.
      if (status == 1) buffer = answers.front().second;
      answers.pop_front();
    }
  }
  // An accepted empty text counts as cancelled unless allow_empty is set: a queued (1, "") empties
  // buffer and answers 27.
  if (status == 1 && buffer.empty() && !allow_empty) status = 27;
  if (status == 1 && echo) say_position(message + buffer, message_row, message_column);
  return status;
}

int wait_key_entry_exact_line(int, int, int end) {
  say(end ? "any key: END" : "any key: CONTINUE");
  return 13;
}
int wait_key_entry_stop_exact_line(int, int) {
  say("any key: STOP");
  return 13;
}

int IsDirectory(const std::string& path) {
  // With an error_code the check does not throw; a path that cannot be examined counts as no
  // directory and gives 1.
  std::error_code ec;
  return std::filesystem::is_directory(platform::host_path(path), ec) ? 0 : 1;
}

int MakeDirectory(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path host = platform::host_path(path);
  fs::path level;
  for (const fs::path& part : host) {
    // Grows the path one part at a time, "/", "/a", "/a/b", so each parent exists before its child
    // is made. Levels made before a failure stay.
    level /= part;
    std::error_code ec;
    fs::file_status st = fs::status(level, ec);
    if (fs::exists(st)) {
      if (!fs::is_directory(st)) return 1;
      continue;
    }
    if (!fs::create_directory(level, ec) || ec) return 2;
  }
  return 0;
}

int set_path(std::string& path, int) {
  {
    std::lock_guard<std::mutex> lock(m);
    // Recorded before the check, so paths that fail are listed too.
    paths.push_back(path);
  }
  return IsDirectory(path) == 0 ? 0 : 2;
}
