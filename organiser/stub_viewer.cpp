// Stand-in for the internal viewer until it exists.
#include "organiser/stub_viewer.h"

#include <mutex>

namespace {
// Held by all three functions below, so the record can be filled and read from different threads.
std::mutex viewer_mutex;
std::vector<std::string> viewed;
}  // namespace

// Repeats are kept, in the order shown; 0 is the only answer.
int foldrix_viewer(const std::string& name) {
  std::lock_guard<std::mutex> lock(viewer_mutex);
  viewed.push_back(name);
  return 0;
}
std::vector<std::string> stub_viewed_files() {
  std::lock_guard<std::mutex> lock(viewer_mutex);
  return viewed;
}
void stub_clear_viewed_files() {
  std::lock_guard<std::mutex> lock(viewer_mutex);
  viewed.clear();
}
