// The background tree build of the synthetic tree of 100,000 directories,
// while the main thread answers a key every 10 ms on the tree shown, against
// `du -s --apparent-size` on the same tree; with the slowest key answer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/synthetic_tree.h"
#include "bench/timing.h"
#include "core/input.h"
#include "core/mode_bits.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/threads.h"
#include "state/settings.h"
#include "tree/mktree.h"
#include "tree/tree_cursor.h"
#include "tree/tree_file.h"
#include "tree/tree_workers.h"

namespace {

using steady = std::chrono::steady_clock;

double seconds_since(steady::time_point t0) { return std::chrono::duration<double>(steady::now() - t0).count(); }

// One background build from its request to its file; the keys answered
// meanwhile, each a key read and a cursor move drawn. Answers the build's
// seconds, raises slowest to the slowest key answer and counts the keys.
double background_build(double& slowest, int& answered) {
  const auto t0 = steady::now();
  tree_make_thread();
  auto next = steady::now();
  int16_t direction = key::down;
  int keys = 0;
  for (int k = 0; background_tree_make_flag.load(); ++k, ++keys) {
    next += std::chrono::milliseconds(10);
    std::this_thread::sleep_until(next);
    const auto asked = steady::now();
    if (k % 200 == 0) direction = direction == key::down ? key::up : key::down;
    platform::input_pipe().write({static_cast<uint16_t>(direction), 0, 0});
    tree_move(1, 1, KbdIn(), 1, 0);
    slowest = std::max(slowest, seconds_since(asked));
  }
  const double built = seconds_since(t0);
  answered += keys;
  // The completion notice waits for its key.
  while (platform::DosSemWait(tree_make_sem, 1) != 0)
    if (mode_on(mb::thread_popup_active)) key_slot.store(13);
  return built;
}

}  // namespace

int main() {
  SyntheticTree tree = synthetic_tree(100000, 0);
  const std::string tree_file = use_tree_drives(tree, "foldrix-bench-tree-workers");
  tree_lst_file_oldname.set("T:\\FOLDRIXO.DAT");

  // The tree shown, whose cursor the keys move.
  int rc = mktree({"MKTREE", tree_file});
  display_mode = display_tree;
  end_next_window_loop_with(LOOP_CLOSE);
  vxtree_display(tree_file);
  mode = tree_mode;

  auto du = [&] {
    std::string cmd = "du -s --apparent-size '" + tree.root + "' >/dev/null";
    rc |= std::system(cmd.c_str()) != 0;
  };
  double slowest = 0;
  int keys = 0;
  background_build(slowest, keys);  // warm the caches for both alike
  du();
  slowest = 0;
  keys = 0;
  double ours = 1e9;
  for (int k = 0; k < 3; ++k) ours = std::min(ours, background_build(slowest, keys));
  const double peer = best_of(3, du);
  std::printf(
      "tree_background_build: ratio %.2f (ours %.3f s, du %.3f s) target 0.70, slowest key answer %.2f ms "
      "(target under 50 ms) of %d keys during the builds\n",
      ours / peer, ours, peer, slowest * 1000, keys);
  suspend_tree_workers();
  // Keys answered while the build ran, or the figure says nothing.
  return rc == 0 && keys > 0 ? 0 : 1;
}
