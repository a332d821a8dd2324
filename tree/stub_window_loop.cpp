// Stand-in for the window loop until it exists.
#include "tree/stub_window_loop.h"

#include <deque>
#include <mutex>

#include "include/loop_results.h"
#include "include/window_types.h"
#include "tree/tree_file.h"

WindowRecord* current_window = nullptr;

namespace {
std::mutex results_mutex;
std::deque<int> results;
// Counts the calls of vx_edit for every window type, whether or not a result was queued.
int entries = 0;
}  // namespace

void stub_push_window_loop_result(int result) {
  std::lock_guard<std::mutex> lock(results_mutex);
  results.push_back(result);
}

int stub_window_loop_entries() {
  std::lock_guard<std::mutex> lock(results_mutex);
  return entries;
}

int vx_edit(int window_type, WindowRecord*, int, StatementRef) {
  int r = LOOP_QUIT;
  {
    // Released before clean_up is called below, so the clean-up does not run with the queue
    // locked. An empty queue leaves r at LOOP_QUIT.
    std::lock_guard<std::mutex> lock(results_mutex);
    ++entries;
    if (!results.empty()) {
      r = results.front();
      results.pop_front();
    }
  }
  if (window_type == tree_mode) clean_up(0, 1, r);
  return r;
}
