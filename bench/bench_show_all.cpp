// SHOW ALL of "File00*.TXT" over the synthetic tree (20,000 directories,
// 200,000 files) loaded from its tree file: the walk over every directory
// into the SHOW ALL list, against `find TREE -iname 'File00*.TXT'`.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/synthetic_tree.h"
#include "core/input.h"
#include "core/mode_bits.h"
#include "core/queue.h"
#include "filelist/file_list.h"
#include "filelist/show_all.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/video.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "tree/mktree.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"

namespace {

int listed = 0;
// The list window over the tree: only the count of what it was given.
int count_list(int, StatementRef, int, int) {
  listed = q_count(show_all_queue);
  return LOOP_CONTINUE;
}

void type(const std::string& keys) {
  for (char c : keys) platform::input_pipe().write({static_cast<uint16_t>(static_cast<unsigned char>(c)), 0, 0});
}

std::string output_of(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

}  // namespace

int main() {
  ::setenv("FOLDRIX_HEADLESS", "1", 1);
  SyntheticTree tree = synthetic_tree(20000, 200000);
  const std::string tree_file = use_tree_drives(tree, "foldrix-bench-show-all");
  if (mktree({"MKTREE", tree_file}) != 0) {
    std::fprintf(stderr, "show_all: the tree could not be built\n");
    return 1;
  }
  platform::video_reset(25);
  num_rows = 25;
  screen_columns = 80;
  display_mode = display_tree;
  mode = tree_mode;
  tree_box = 1;
  end_next_window_loop_with(LOOP_CLOSE);
  vxtree_display(tree_file);
  display_mode = display_tree;
  mode = tree_mode;
  tcase_tree_list_hook = count_list;
  show_all_filespec = "File00*.TXT";
  showall_disk_exclusion_list.set("[T:]");

  auto ours = [&] {
    listed = 0;
    cur_disk = 0;
    cur_dir = 0;
    // The previous list (after the first run): No; the filespec as it
    // stands; all disks.
    if (q_count(show_all_queue) > 0) type("N");
    type("\rY");
    show_all_proc();
  };
  const std::string find = "find '" + tree.root + "' -iname 'File00*.TXT'";
  long found = 0;
  auto peer = [&] {
    const std::string out = output_of(find);
    found = 0;
    for (char c : out) found += c == '\n';
  };
  ours();  // warm the caches for both alike
  peer();
  const double o = best_of(3, ours);
  const double p = best_of(3, peer);
  const bool agree = listed == found;
  std::printf("show_all: ratio %.2f (ours %.3f s, find %.3f s) %d files %s\n", o / p, o, p, listed,
              agree ? "agree" : "DIFFER");
  return agree ? 0 : 1;
}
