// Stand-in for the drive and path services: one current path, set_path
// answers from a table.
#include "tree/stub_path_services.h"

#include <map>

#include "core/trace.h"

namespace {
std::string current_dir = "C:\\";
std::string tree_root = "C:\\";
std::map<std::string, int> answers;
std::vector<std::string> calls;
}  // namespace

int get_path(std::string& buffer) {
  TRACE_FUNC();
  if (current_dir.empty()) return -2;
  buffer = current_dir;
  return 0;
}

int set_path(std::string& path, int) {
  TRACE_FUNC();
  calls.push_back(path);
  auto it = answers.find(path);
  if (it != answers.end()) return it->second;
  current_dir = path;
  return 0;
}

int IsFloppy(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':' && (path[0] == 'A' || path[0] == 'a' || path[0] == 'B' || path[0] == 'b'))
    return 0;
  return 1;
}

std::string tree_current_disk_root() { return tree_root; }

void stub_set_current_dir(const std::string& path) { current_dir = path; }
void stub_set_path_answer(const std::string& path, int answer) { answers[path] = answer; }
void stub_set_tree_root(const std::string& root) { tree_root = root; }
const std::vector<std::string>& stub_set_path_calls() { return calls; }
void stub_clear_path_services() {
  current_dir = "C:\\";
  tree_root = "C:\\";
  answers.clear();
  calls.clear();
}
