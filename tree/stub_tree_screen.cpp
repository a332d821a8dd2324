// Stand-in for the tree screen until it exists.
#include "tree/stub_tree_screen.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "core/screen.h"
#include "core/window.h"
#include "include/key_codes.h"
#include "include/window_types.h"
#include "include/loop_results.h"
#include "language/settings.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"

std::string tree_find_text;

namespace {
// Guards the results queue, from which each call of vxtree_display_screen takes at most one entry,
// oldest first.
std::mutex results_mutex;
std::deque<int> results;
}  // namespace

void stub_push_tree_screen_result(int result) {
  std::lock_guard<std::mutex> lock(results_mutex);
  results.push_back(result);
}

void tree_display(int, int, int, int) {}

// With five entries and the cursor on 3, Down by 10 stops at 4 and answers 0; a second Down
// answers -1. A direction other than up or down leaves the cursor where it is.
int tree_move(int, int, int direction, int count, int) {
  TreeLock lock = lock_tree();
  TreeModel& m = tree_model();
  int before = cur_dir;
  int last = cur_disk >= 0 && cur_disk < m.tree_disk_count ? m.disk(cur_disk).entry_count() - 1 : 0;
  int to = direction == key::up ? before - count : (direction == key::down ? before + count : before);
  cur_dir = std::clamp(to, 0, std::max(last, 0));
  return count && cur_dir == before ? -1 : 0;
}

void tree_line_scroll(int, int, int) {}
void tree_current(int, int, int, int, int) {}
void redraw_tree_top_line(int) {}

int vxtree_display_screen() {
  int r = 0;
  // Kept apart from r because a queued result may itself be 0.
  bool queued = false;
  {
    // The lock covers only the queue access, so it is not held while the window loop or clean_up
    // runs.
    std::lock_guard<std::mutex> lock(results_mutex);
    if (!results.empty()) {
      r = results.front();
      results.pop_front();
      queued = true;
    }
  }
  if (!queued) {
    // The frame and the window loop on it, so that the keys work.
    do {
      vx_build_border_proc();
      r = vx_edit(tree_mode, current_window, 1, no_statement);
    } while (r == LOOP_REFRESH);
  }
  clean_up(0, 1, r);
  return r;
}
