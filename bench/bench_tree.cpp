// The tree builder (mktree) on a synthetic tree against
// `du -s --apparent-size` on the same tree, and loading the tree file of
// 100,000 directories that it wrote: time and memory per directory.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/synthetic_tree.h"
#include "bench/timing.h"
#include "core/mode_bits.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/drives.h"
#include "state/settings.h"
#include "tree/mktree.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"

int main() {
  SyntheticTree tree = synthetic_tree(20000, 200000);
  // T: holds the tree file; the exclusion list keeps it out of the build.
  const std::string tree_file = use_tree_drives(tree, "foldrix-bench-tree");

  int rc = 0;
  auto build = [&] { rc |= mktree({"MKTREE", tree_file}); };
  auto du = [&] {
    std::string cmd = "du -s --apparent-size '" + tree.root + "' >/dev/null";
    rc |= std::system(cmd.c_str()) != 0;
  };
  build();  // warm the caches for both alike
  du();
  double ours = best_of(3, build);
  double peer = best_of(3, du);
  std::printf("mktree: ratio %.2f (ours %.3f s, du %.3f s) target 0.60\n", ours / peer, ours, peer);

  // Loading the tree file of 100,000 directories that a build wrote.
  SyntheticTree big = synthetic_tree(100000, 0);
  const std::string big_file = use_tree_drives(big, "foldrix-bench-tree-big");
  rc |= mktree({"MKTREE", big_file});
  display_mode = display_tree;
  double load = 1e9;
  size_t bytes = 0;
  int dirs = 0;
  for (int k = 0; k < 5; ++k) {
    {
      TreeLock lock = lock_tree();
      release_tree_records();
      free_tree();
      tree_model().tree_kept = false;
    }
    malloc_trim(0);
    size_t before = mallinfo2().uordblks;
    end_next_window_loop_with(LOOP_CLOSE);
    load = std::min(load, seconds_of([&] { vxtree_display(big_file); }));
    bytes = mallinfo2().uordblks - before;
    TreeLock lock = lock_tree();
    dirs = 0;
    for (int d = 0; d < tree_model().tree_disk_count; ++d) dirs += tree_model().disk(d).entry_count() - 1;
  }
  double per_dir = dirs ? static_cast<double>(bytes) / dirs : 0;
  std::printf("tree_load: ratio %.2f (ours %.3f s, target 0.050 s) %d directories, %.0f bytes per directory (target 200)\n",
              load / 0.05, load, dirs, per_dir);
  bool ok = rc == 0 && dirs == big.dirs;
  if (!ok) std::fprintf(stderr, "tree_load: %d directories loaded, %d generated, rc %d\n", dirs, big.dirs, rc);
  return ok ? 0 : 1;
}
