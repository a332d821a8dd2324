// Stand-ins for the file-list entry operations (see the header).
#include "filelist/stub_file_list.h"

#include <mutex>

namespace {
std::mutex calls_mutex;
std::vector<std::string> calls;
}  // namespace

void clear_memory_item(int n, int) {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.push_back("clear " + std::to_string(n));
}

int set_pc_structure(const platform::FileFindBuf& record, int n) {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.push_back("fill " + std::to_string(n) + " " + record.name + " " + std::to_string(record.size));
  return 0;
}

std::vector<std::string> stub_file_list_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  return calls;
}

void stub_clear_file_list_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.clear();
}
