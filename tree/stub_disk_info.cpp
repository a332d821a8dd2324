// Stand-in for the disk size refresh (see the header).
#include "tree/stub_disk_info.h"

#include <mutex>

namespace {
std::mutex calls_mutex;
std::vector<std::string> calls;

void record(const std::string& call) {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.push_back(call);
}
}  // namespace

void update_disk_info(int with_roots_line) { record("update_disk_info " + std::to_string(with_roots_line)); }
void display_disk_stat_box_dirs() { record("display_disk_stat_box_dirs"); }

std::vector<std::string> stub_disk_info_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  return calls;
}
void stub_clear_disk_info_calls() {
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls.clear();
}
