/*
 * Makes the directory tree the benchmarks measure, maps the program's drives onto it, and supplies
 * a scripted key and a timer. The base directory's name carries both counts, so each pair of
 * counts has its own tree, reused once its marker file holds a readable byte total. A benchmark
 * gets the tree first and hands it to use_tree_drives, which resets shared program state before
 * anything is built or shown.
 */
#include "bench/synthetic_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/mode_bits.h"
#include "core/window.h"
#include "frame/hooks.h"
#include "frame/window_loop.h"
#include "platform/drives.h"
#include "platform/threads.h"
#include "state/key_table.h"
#include "state/settings.h"
#include "tree/tree_builder.h"

namespace fs = std::filesystem;

SyntheticTree synthetic_tree(int dirs, int files) {
  const char* tmp = std::getenv("TMPDIR");
  fs::path base = fs::path(tmp && *tmp ? tmp : "/tmp") /
                  ("foldrix-bench-tree-" + std::to_string(dirs) + "-" + std::to_string(files));
  SyntheticTree t;
  t.root = (base / "tree").string();
  t.dirs = dirs;
  t.files = files;
  fs::path done = base / "complete";
  if (fs::exists(done)) {
    std::ifstream in(done);
    if (in >> t.bytes) return t;
  }
  std::fprintf(stderr, "generating %d directories and %d files in %s ...\n", dirs, files, t.root.c_str());
  fs::remove_all(base);
  fs::create_directories(t.root);
  // Breadth first: 20 directories below each of the first two levels, the
  // rest spread below the third.
  std::vector<fs::path> all{t.root};
  // Each entry carries its depth, 0 for the top. For 20,000 directories the first two levels take
  // 20 + 400, and the other 19,580 go 49 at a time below those 400.
  std::deque<std::pair<fs::path, int>> queue{{fs::path(t.root), 0}};
  int made = 0;
  while (!queue.empty() && made < dirs) {
    auto [dir, depth] = queue.front();
    queue.pop_front();
    int children = depth < 2 ? 20 : 49;
    for (int i = 0; i < children && made < dirs; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, (made % 3) ? "dir%05d" : "Dir%05d", made);
      fs::path p = dir / name;
      fs::create_directory(p);
      all.push_back(p);
      queue.push_back({p, depth + 1});
      ++made;
    }
  }
  // The fixed seed gives the same sizes, 0 to 65,535 bytes, at each generation.
  uint64_t seed = 12345;
  for (int i = 0; i < files; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    int64_t size = int64_t((seed >> 33) % 65536);
    char name[32];
    std::snprintf(name, sizeof name, (i % 5) ? "file%06d.dat" : "File%06d.TXT", i);
    // The top directory takes part too: with 20,001 entries, files 0 and 20,001 both land in it.
    fs::path p = all[size_t(i) % all.size()] / name;
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, size) != 0) {
      std::perror(p.c_str());
      std::exit(1);
    }
    ::close(fd);
    t.bytes += size;
  }
  // Written last, so a generation that broke off leaves no total and the next run starts afresh.
  std::ofstream(done) << t.bytes << "\n";
  return t;
}

std::string use_tree_drives(const SyntheticTree& tree, const std::string& out_dir_name) {
  fs::path out_dir = fs::temp_directory_path() / out_dir_name;
  fs::create_directories(out_dir);
  ::setenv("FOLDRIX_DRIVES", ("C=" + tree.root + ";T=" + out_dir.string()).c_str(), 1);
  platform::reload_drives();
  install_hooks();
  mode_bits_reset();
  maketree_exclusion_list.set("[T:]");
  set_tree_console([](int, const std::string&) {});
  return "T:\\FOLDRIX.DAT";
}

namespace {
// The runner is a plain function that gets only three numbers, so the result waits here; a later
// call replaces it.
int next_loop_result = 0;
int answer_next_loop_result(int, int, int) { return next_loop_result; }
}  // namespace

void end_next_window_loop_with(int result) {
  constexpr uint16_t bound_key = 'A';
  next_loop_result = result;
  key_table[bound_key] = 100;
  set_key_program_runner(answer_next_loop_result);
  // The key goes in last, when its binding and runner are in place.
  platform::input_pipe().write({bound_key, 0, 0});
}

double best_of(int runs, const std::function<void()>& f) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < best) best = s;
  }
  return best;
}
