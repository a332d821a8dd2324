// The full scan of a disk (the tree builder's scan: every directory read,
// every file's size summed) against `du -s --apparent-size` and
// `find -type d` on the same synthetic tree.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/synthetic_tree.h"
#include "bench/timing.h"
#include "core/mode_bits.h"
#include "frame/hooks.h"
#include "platform/drives.h"
#include "tree/dir_scans.h"

namespace {

// Runs a command and gives its standard output.
std::string output_of(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

int count_nodes(const BuildNode& n) {
  int c = 0;
  for (const BuildNode& k : n.children) c += 1 + count_nodes(k);
  return c;
}

}  // namespace

int main() {
  SyntheticTree tree = synthetic_tree(20000, 200000);
  ::setenv("FOLDRIX_DRIVES", ("C=" + tree.root).c_str(), 1);
  platform::reload_drives();
  install_hooks();
  mode_bits_reset();
  const std::string q = "'" + tree.root + "'";

  int64_t ours_bytes = 0;
  int ours_dirs = 0;
  auto scan = [&] {
    BuildNode root;
    int done = 0, total = 1;
    ours_bytes = find_dirs(root, "C:\\", &done, &total, 0, 0);
    ours_dirs = count_nodes(root);
  };
  int64_t du_bytes = 0;
  auto du = [&] { du_bytes = std::atoll(output_of("du -s --apparent-size -B1 " + q).c_str()); };
  long find_dirs_seen = 0;
  auto find = [&] {
    std::string out = output_of("find " + q + " -type d");
    find_dirs_seen = 0;
    for (char c : out) find_dirs_seen += c == '\n';
  };
  scan();  // warm the caches for every contender alike
  du();
  find();
  double ours = best_of(3, scan);
  double du_s = best_of(3, du);
  double find_s = best_of(3, find);

  // du counts the directories' own sizes too.
  int64_t dir_bytes = 0;
  std::string sizes = output_of("find " + q + " -type d -printf '%s\\n'");
  for (size_t p = 0; p < sizes.size();) {
    size_t e = sizes.find('\n', p);
    if (e == std::string::npos) break;
    dir_bytes += std::atoll(sizes.c_str() + p);
    p = e + 1;
  }
  bool bytes_ok = ours_bytes == du_bytes - dir_bytes && ours_bytes == tree.bytes;
  bool dirs_ok = ours_dirs + 1 == find_dirs_seen && ours_dirs == tree.dirs;
  std::printf("full_scan: ratio %.2f (ours %.3f s, du %.3f s) bytes %lld %s\n", ours / du_s, ours, du_s,
              static_cast<long long>(ours_bytes), bytes_ok ? "agree" : "DIFFER");
  std::printf("full_scan_dirs: ratio %.2f (ours %.3f s, find %.3f s) directories %d %s\n", ours / find_s, ours,
              find_s, ours_dirs, dirs_ok ? "agree" : "DIFFER");
  if (!bytes_ok)
    std::fprintf(stderr, "bytes: ours %lld, du %lld - directories %lld, generated %lld\n",
                 static_cast<long long>(ours_bytes), static_cast<long long>(du_bytes),
                 static_cast<long long>(dir_bytes), static_cast<long long>(tree.bytes));
  return bytes_ok && dirs_ok ? 0 : 1;
}
