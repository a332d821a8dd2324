// The start of the real program, headless, to its first drawn tree screen,
// with the tree file of a 100,000-directory tree, against its target of
// 0.05 s. The screen counts as drawn when the program, waiting for its first
// key, dumps it (the key script's {dump}); F3 then ends it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/synthetic_tree.h"
#include "tree/mktree.h"

namespace fs = std::filesystem;

namespace {

constexpr double target_seconds = 0.05;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One start: the seconds to the first dump, or a negative number when the
// program did not show the tree screen.
double one_start(const std::string& program, const fs::path& dir) {
  const fs::path dump = dir / "startup.dump";
  fs::remove(dump);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("FOLDRIX_HEADLESS", "1", 1);
    setenv("FOLDRIX_INPUT", (dir / "startup.keys").c_str(), 1);
    setenv("FOLDRIX_SCREEN_DUMP", dump.c_str(), 1);
    unsetenv("DPATH");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  double seconds = -1;
  for (;;) {
    struct stat st {};
    if (stat(dump.c_str(), &st) == 0 && st.st_size > 0 && slurp(dump).find("\n----\n") != std::string::npos) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string shown = slurp(dump);
  // Row 3 of the first screen is the roots line of the tree.
  size_t row3 = 0;
  for (int r = 0; r < 3 && row3 != std::string::npos; ++r) row3 = shown.find('\n', row3) + 1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || shown.compare(row3, 3, "C:\\") != 0) return -1;
  return seconds;
}

// The drives of one start: C: is the tree, T: holds the tree file (built
// anew by this program's builder), the profile and the key script.
// Answers T:'s directory, or an empty path when it could not be made ready.
fs::path prepare(const SyntheticTree& tree, const std::string& name, const fs::path& build) {
  const std::string tree_file = use_tree_drives(tree, name);
  const fs::path dir = fs::temp_directory_path() / name;
  if (mktree({"MKTREE", tree_file}) != 0) return {};
  std::ofstream(dir / "FOLDRIX.DEF") << "startup : first_time_in_flag = NO , setup_directory = \"T:\\\\\" ;\nf3 : quit ;\n";
  fs::remove(dir / "FOLDRIX.PRM");
  const std::string compile = "cd '" + dir.string() + "' && '" + (build / "folxpro").string() +
                              "' FOLDRIX.DEF FOLDRIX.PRO >/dev/null 2>&1";
  if (std::system(compile.c_str()) != 0) return {};
  std::ofstream(dir / "startup.keys") << "{dump}\x1bOR";
  return dir;
}

// The best of five starts after one that warms the caches; negative when a
// start did not show the tree screen.
double best_start(const std::string& program, const fs::path& dir) {
  double best = 1e9;
  for (int run = 0; run < 6; ++run) {
    const double s = one_start(program, dir);
    if (s < 0) return -1;
    if (run > 0) best = std::min(best, s);
  }
  return best;
}

}  // namespace

int main() {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const fs::path build = n > 0 ? fs::path(self).parent_path().parent_path() : fs::path(".");
  const std::string program = (build / "foldrix").string();

  // Beside it, for what the rest of the start costs: a drive with no
  // directory at all.
  SyntheticTree empty;
  empty.root = (fs::temp_directory_path() / "foldrix-bench-startup-empty-drive").string();
  fs::create_directories(empty.root);
  const fs::path empty_dir = prepare(empty, "foldrix-bench-startup-empty", build);
  const double without = empty_dir.empty() ? -1 : best_start(program, empty_dir);

  SyntheticTree tree = synthetic_tree(100000, 100000);
  const fs::path dir = prepare(tree, "foldrix-bench-startup", build);
  const double best = dir.empty() ? -1 : best_start(program, dir);
  if (best < 0 || without < 0) {
    std::fprintf(stderr, "startup: the program did not show the tree screen\n");
    return 1;
  }
  std::printf("startup: ratio %.2f (ours %.3f s, target %.3f s) %d directories; %.3f s with an empty drive\n",
              best / target_seconds, best, target_seconds, tree.dirs, without);
  return 0;
}
