// The tree screen of a 20,000-directory tree on a real terminal back end
// (a pseudo-terminal): the CPU a page redraw and a page scroll cost, and the
// cells a one-line cursor move sends to the terminal against the cells that
// changed.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/synthetic_tree.h"
#include "core/mode_bits.h"
#include "include/key_codes.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/drives.h"
#include "platform/terminal.h"
#include "platform/video.h"
#include "state/settings.h"
#include "tree/mktree.h"
#include "tree/tree_builder.h"
#include "tree/tree_cursor.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

namespace {

double cpu_seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::vector<platform::VioCell> whole_screen() {
  std::vector<platform::VioCell> cells;
  platform::VioReadCellStr(cells, platform::video_rows() * platform::SCREEN_COLUMNS, 0, 0);
  return cells;
}

}  // namespace

int main() {
  SyntheticTree tree = synthetic_tree(20000, 200000);
  // T: holds the tree file; the exclusion list keeps it out of the build.
  const std::string tree_file = use_tree_drives(tree, "foldrix-bench-tree-screen");
  if (mktree({"MKTREE", tree_file}) != 0) {
    std::fprintf(stderr, "tree_screen: the tree could not be built\n");
    return 1;
  }

  // The terminal is a pseudo-terminal of 25 rows; what it is sent is counted.
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    std::perror("openpty");
    return 1;
  }
  std::FILE* report = fdopen(dup(STDOUT_FILENO), "w");
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  close(slave);
  ::setenv("TERM", "xterm-256color", 1);
  ::unsetenv("FOLDRIX_HEADLESS");
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> bytes{0};
  std::thread drain([&] {
    char buf[65536];
    while (!stop.load()) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      bytes += static_cast<uint64_t>(n);
    }
  });

  platform::terminal_open();
  num_rows = static_cast<int16_t>(platform::video_rows());
  screen_columns = 80;
  display_mode = display_tree;
  mode = tree_mode;
  tree_box = 1;
  pulldown_mode1_flag = 1;
  end_next_window_loop_with(LOOP_CLOSE);
  vxtree_display(tree_file);
  platform::terminal_wait_shown(3000);
  int dirs = 0;
  {
    TreeLock lock = lock_tree();
    for (int d = 0; d < tree_model().tree_disk_count; ++d) dirs += tree_model().disk(d).entry_count() - 1;
  }

  // A whole page drawn again.
  constexpr int redraws = 300;
  double t0 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
  for (int k = 0; k < redraws; ++k) tree_display(1, 1, 1, tree_mode);
  const double page = (cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - t0) / redraws;
  platform::terminal_wait_shown(3000);

  // Scrolling page by page, each page shown on the terminal before the next.
  constexpr int pages = 200;
  double draw = 0;
  const double all0 = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
  for (int k = 0; k < pages; ++k) {
    const double d0 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
    tree_move(1, 1, key::down, page_size, 0);
    draw += cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - d0;
    platform::terminal_wait_shown(3000);
  }
  const double scroll_draw = draw / pages;
  const double scroll_all = (cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - all0) / pages;

  // One line down inside the page: only the bar moves.
  tree_move(1, 1, key::up, 32000, 0);
  tree_move(1, 1, key::down, 3, 0);
  platform::terminal_wait_shown(3000);
  const std::vector<platform::VioCell> before = whole_screen();
  const uint64_t pushed0 = platform::terminal_cells_pushed();
  const uint64_t bytes0 = bytes.load();
  tree_move(1, 1, key::down, 1, 0);
  platform::terminal_wait_shown(3000);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::vector<platform::VioCell> after = whole_screen();
  const uint64_t pushed = platform::terminal_cells_pushed() - pushed0;
  const uint64_t sent = bytes.load() - bytes0;
  size_t changed = 0;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) changed += before[i] == after[i] ? 0 : 1;

  platform::terminal_close();
  stop = true;
  // The last copies of the terminal's side go, so that the drain reads its end.
  int null_fd = ::open("/dev/null", O_RDWR);
  dup2(null_fd, STDIN_FILENO);
  dup2(null_fd, STDOUT_FILENO);
  close(null_fd);
  drain.join();
  close(master);

  std::fprintf(report,
               "tree_screen_page: ratio %.2f (ours %.6f s, target 0.002 s) %d directories; page scroll %.3f ms "
               "drawing, %.3f ms with the terminal back end\n",
               page / 0.002, page, dirs, scroll_draw * 1e3, scroll_all * 1e3);
  std::fprintf(report, "tree_screen_cursor_move: %llu cells pushed for %zu changed, %llu bytes sent\n",
               static_cast<unsigned long long>(pushed), changed, static_cast<unsigned long long>(sent));
  std::fclose(report);
  const bool ok = dirs == tree.dirs && page < 0.002 && pushed == changed;
  if (!ok) std::fprintf(stderr, "tree_screen: targets missed\n");
  return ok ? 0 : 1;
}
