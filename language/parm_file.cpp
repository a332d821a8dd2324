#include "language/parm_file.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "core/message_boxes.h"
#include "core/prompts.h"
#include "filelist/sort_find.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "state/settings.h"
#include "state/trace.h"

int prm_loaded = 0;

namespace {

constexpr int list_limit = 20000;  // the tag and backup lists

int index_of(char key) {
  const char* p = key ? std::strchr(parm_queue_keys, key) : nullptr;
  return p ? static_cast<int>(p - parm_queue_keys) : -1;
}

int limit_of(char key) { return (key == 'N' || key == 'O' || key == 'T') ? list_limit : n_queue.load(); }

// The parameter file that was there at start and could not be read: its
// histories are not in memory, so it is never replaced.
std::string unreadable_file;

void cant_open(const std::string& path) {
  char msg[600];
  std::snprintf(msg, sizeof msg, "Can't open FOLDRIX PARM FILE: %s", path.c_str());
  say_time_cleanup(msg, 2000);
}

// Gives the queue what add_q_unique over every value in turn would leave:
// each text once, ordered by its last appearance, the newest `cap` kept,
// the cursor on the newest. Done in one pass so that long lists load fast.
void load_values(Queue& q, const std::vector<std::string>& values, int cap) {
  std::vector<std::string> all;
  if (q) {
    for (QueueNode* n = q->head; n; n = n->next) all.push_back(q_text(n));
  }
  all.insert(all.end(), values.begin(), values.end());
  std::vector<const std::string*> kept;
  std::unordered_set<std::string> seen;
  for (auto it = all.rbegin(); it != all.rend() && static_cast<int>(kept.size()) < cap; ++it) {
    if (it->empty() || !seen.insert(*it).second) continue;
    kept.push_back(&*it);
  }
  q_free(q);
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    std::string item = **it;
    item.push_back('\0');
    q_append(q, item.data(), static_cast<int>(item.size()));
  }
  q_last(q);
}

}  // namespace

int parm_load(const std::string& path) {
  TRACE_FUNC();
  std::string host = platform::host_path(path);
  unreadable_file.clear();
  if (!platform::file_exists(host)) {
    prm_loaded = 0;
    return 0;
  }
  // Read whole first: a read error (a directory of that name, a bad disk)
  // is a failure, never the end of the histories.
  std::string text;
  if (platform::read_whole_file(host, text) != 0) {
    unreadable_file = host;
    cant_open(path);
    return 0;
  }
  prm_loaded = 1;
  std::vector<std::vector<std::string>> values(std::strlen(parm_queue_keys));
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t end = line.find_last_not_of(' ');
    line.erase(end == std::string::npos ? 0 : end + 1);
    if (line.size() < 3 || line[1] != '#') continue;
    char key = line[2];
    std::string value = line.size() > 7 ? line.substr(7) : std::string();
    if (key == '7') {
      sort_key_text = value.substr(0, 6);
    } else if (key == '8') {
      sort_dir = static_cast<int16_t>(value.empty() ? 0 : static_cast<unsigned char>(value[0]));
    } else if (int i = index_of(key); i >= 0) {
      values[i].push_back(std::move(value));
    }
  }
  for (size_t i = 0; i < values.size(); ++i) {
    if (!values[i].empty()) load_values(*history_queue(parm_queue_keys[i]), values[i], limit_of(parm_queue_keys[i]));
  }
  return 0;
}

int parm_store(const std::string& path) {
  TRACE_FUNC();
  if (!unreadable_file.empty() && platform::host_path(path) == unreadable_file) {
    cant_open(path);
    return 0;
  }
  std::string out;
  auto add_line = [&out](char key, const std::string& value) {
    out += " #";
    out += key;
    out += "    ";
    out += value;
    out += '\n';
  };
  for (const char* key = parm_queue_keys; *key; ++key) {
    const Queue q = *history_queue(*key);
    for (QueueNode* n = q ? q->head : nullptr; n; n = n->next) add_line(*key, q_text(n));
  }
  add_line('7', sort_key_text);
  add_line('8', std::string(1, static_cast<char>(sort_dir.load())));
  if (platform::write_file_atomically(platform::host_path(path), out, 0600) != 0) cant_open(path);
  return 0;
}
